#include "cli/command_options.hpp"

namespace tbres::cli {

namespace {

using frontend::Parameter;
using frontend::Subcommand;

// The options of the output, which no other front end has; resume is for
// the subcommands whose rows can be continued (all but strength).
std::vector<Parameter> output_parameters(const Subcommand& subcommand) {
    const bool dat = subcommand.name == "survey" || subcommand.name == "strength";
    std::vector<Parameter> parameters = {
        {"format", "FORMAT",
         std::string(dat ? "csv, json or dat" : "csv or json") +
             " (default: from the extension of --output, else csv)"},
        {"output", "FILE", "write to FILE (default, or -: standard output)"},
        {"force", "", "replace an existing --output file"},
        {"progress", "WHEN",
         "auto, always or never: a progress line on standard error (auto: only on a terminal)"},
    };
    if (subcommand.name == "strength") {
        return parameters;
    }
    const std::string rows =
        subcommand.name == "verify"
            ? "only the particles it lacks are integrated; the summary is made from all the rows, "
              "those of the file read back, and written after them"
        : subcommand.name == "bodies"
            ? "the bodies whose rows it lacks, or holds only in part, are computed"
        : subcommand.name == "survey"
            ? "only the rows it lacks are computed (with --sort, --top or --verify, whose rows "
              "come at the end, all strengths are computed again and the missing rows written, "
              "the last one kept verified again)"
            : "only the rows it lacks are computed";
    parameters.push_back(
        {"resume", "",
         "continue the interrupted run whose csv file --output names (csv only): its # lines "
         "must be this run's and its rows whole rows of this run, the last of which is computed "
         "again and must match; a cut-off last row is dropped and " +
             rows});
    return parameters;
}

CommandOptions batch_command(const Subcommand& subcommand) {
    std::vector<Parameter> parameters = subcommand.parameters;
    const std::vector<Parameter> output = output_parameters(subcommand);
    parameters.insert(parameters.end(), output.begin(), output.end());
    return {subcommand.name, subcommand.summary, parameters, &subcommand};
}

CommandOptions systems_command() {
    return {"systems",
            "the built-in planetary systems: each one's central body and companions, with a and "
            "mass",
            {{"format", "FORMAT", "text or json (default text)"}}};
}

}  // namespace

const std::vector<CommandOptions>& command_options() {
    static const std::vector<CommandOptions> all = [] {
        std::vector<CommandOptions> commands;
        for (const Subcommand& subcommand : frontend::subcommands()) {
            commands.push_back(batch_command(subcommand));
        }
        commands.push_back(systems_command());
        return commands;
    }();
    return all;
}

const CommandOptions* find_command(std::string_view name) {
    for (const CommandOptions& command : command_options()) {
        if (command.name == name) {
            return &command;
        }
    }
    return nullptr;
}

}  // namespace tbres::cli
