#include "cli/command_line.hpp"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "cli/nearest_word.hpp"
#include "cli/option_texts.hpp"
#include "cli/systems_listing.hpp"
#include "cli/usage_error.hpp"
#include "cli/version_text.hpp"
#include "core/errors.hpp"
#include "frontend/parameter_rules.hpp"
#include "frontend/result_columns.hpp"
#include "frontend/verification_columns.hpp"

namespace tbres::cli {

namespace {

using frontend::Parameter;
using frontend::refuse;
using frontend::Subcommand;

constexpr std::string_view output_rule = "a file name, or - for standard output";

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

// Every parameter of a subcommand on its command line.
std::vector<Parameter> all_parameters(const Subcommand& subcommand) {
    std::vector<Parameter> parameters = subcommand.parameters;
    const std::vector<Parameter> output = output_parameters(subcommand);
    parameters.insert(parameters.end(), output.begin(), output.end());
    return parameters;
}

std::string cli_name(const Parameter& parameter) {
    return parameter.positional ? parameter.value_name : option_name(parameter.keyword);
}

// "a [au], b, ...": columns' names with their units.
template <typename Row>
std::string named_columns(const std::vector<frontend::Column<Row>>& columns) {
    std::string text;
    for (const auto& column : columns) {
        if (column.kind == frontend::CellKind::extremes) {
            continue;
        }
        const std::string name = column.kind == frontend::CellKind::reals
                                     ? column.parts.front() + " .. " + column.parts.back()
                                     : column.name;
        text += (text.empty() ? "" : ", ") + name +
                (column.unit.empty() ? "" : " [" + std::string(column.unit) + "]");
    }
    return text;
}

// "n, a [au], k0, ...": the columns of the subcommand's csv with their
// units, every option that adds some given.
std::string columns_text(const Subcommand& subcommand) {
    if (subcommand.name == "verify") {
        return "Columns of the csv, one row per particle: " +
               named_columns(frontend::particle_columns()) +
               ". After the rows, the summary as '# name: value' lines (json: \"summary\"): " +
               named_columns(frontend::summary_columns()) +
               " (nan, in json null, when no particle librates). A particle librates when its "
               "critical angle, filtered over 20 years, never completes a circuit in the run.";
    }
    frontend::Computation computation;
    computation.convergence = true;
    frontend::RowChoice rows;
    rows.rho = true;
    rows.kinds = true;
    auto columns = subcommand.name == "bodies" ? frontend::body_columns(computation, rows, true)
                   : subcommand.name == "map"  ? frontend::grid_columns(computation, rows)
                                               : frontend::result_columns(computation, rows);
    if (subcommand.name == "survey") {
        const auto nbody = frontend::nbody_columns();
        columns.insert(columns.end(), nbody.begin(), nbody.end());
    }
    return "Columns of the csv (kind and label when two-body rows are possible: --kind "
           "two-body or all, or a two-body --k; drho_2n and convergence with --convergence, "
           "rho_* with --rho" +
           std::string(subcommand.name == "survey" || subcommand.name == "bodies"
                           ? ", nbody_* with --verify"
                           : "") +
           "): " + named_columns(columns);
}

CLI::App* add_subcommand(CLI::App& app, const Subcommand& subcommand) {
    CLI::App* command = app.add_subcommand(subcommand.name, subcommand.summary);
    for (const Parameter& parameter : all_parameters(subcommand)) {
        CLI::Option* option =
            parameter.value_name.empty() || parameter.positional
                ? nullptr
                : command->add_option(cli_name(parameter), CLI::callback_t{}, parameter.help);
        if (parameter.positional) {
            option = command->add_option(cli_name(parameter), CLI::callback_t{}, parameter.help);
        } else if (parameter.value_name.empty()) {
            option = command->add_flag(cli_name(parameter), parameter.help);
        } else {
            option->type_name(parameter.value_name);
        }
        if (parameter.required) {
            option->required();
        }
        if (parameter.repeatable) {
            option->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
        }
    }
    for (const Parameter& parameter : subcommand.parameters) {
        if (!parameter.excludes.empty()) {
            command->get_option(cli_name(parameter))
                ->excludes(command->get_option(option_name(parameter.excludes)));
        }
    }
    command->footer(columns_text(subcommand));
    return command;
}

// The subcommand that lists the built-in systems, which computes nothing.
constexpr std::string_view systems_name = "systems";

std::vector<std::string> subcommand_names() {
    std::vector<std::string> names;
    for (const Subcommand& subcommand : frontend::subcommands()) {
        names.push_back(subcommand.name);
    }
    names.emplace_back(systems_name);
    return names;
}

void add_systems_subcommand(CLI::App& app) {
    CLI::App* command = app.add_subcommand(
        std::string(systems_name),
        "the built-in planetary systems: each one's central body and companions, with a and mass");
    command->add_option("--format", CLI::callback_t{}, "text or json (default text)")
        ->type_name("FORMAT");
}

ShowText systems_listing(std::string_view program, const CLI::App& command) {
    const CLI::Option* format = command.get_option("--format");
    const std::string word = format->count() == 0 ? "text" : format->results().back();
    if (word == "text") {
        return ShowText{systems_text()};
    }
    if (word == "json") {
        return ShowText{systems_json()};
    }
    throw UsageError(std::string(program) + " systems: --format: '" +
                     word + "' is not allowed: text or json");
}

// "survey, strength, bodies, map or systems".
std::string listed(const std::vector<std::string>& words, std::string_view last = " or ") {
    std::string text;
    for (std::size_t j = 0; j < words.size(); ++j) {
        text += (j == 0 ? "" : j + 1 == words.size() ? std::string(last) : ", ") + words[j];
    }
    return text;
}

std::string did_you_mean(std::string_view typed, const std::vector<std::string>& known,
                         std::string_view dashes) {
    const auto nearest = nearest_word(typed, known);
    return nearest ? "; did you mean " + std::string(dashes) + *nearest + "?" : std::string();
}

// The word after the program's name, when it is no subcommand.
void check_subcommand(std::string_view program, std::string_view word) {
    const std::vector<std::string> names = subcommand_names();
    if (word.empty() || word[0] == '-' || std::find(names.begin(), names.end(), word) != names.end()) {
        return;
    }
    throw UsageError(std::string(program) + ": '" + std::string(word) +
                     "' is not a subcommand: " + listed(names) + did_you_mean(word, names, "") +
                     " (see " + std::string(program) + " --help)");
}

// The long names without dashes of an app's options ("max-p", "help").
std::vector<std::string> option_words(const CLI::App& app) {
    std::vector<std::string> words;
    for (const CLI::Option* option : app.get_options()) {
        for (const std::string& name : option->get_lnames()) {
            words.push_back(name);
        }
    }
    return words;
}

// The subcommands other than `except` that have the option `word`.
std::vector<std::string> subcommands_with(const CLI::App& app, std::string_view word,
                                          std::string_view except) {
    std::vector<std::string> having;
    for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; })) {
        const std::vector<std::string> words = option_words(*sub);
        if (sub->get_name() != except && std::find(words.begin(), words.end(), word) != words.end()) {
            having.push_back(sub->get_name());
        }
    }
    return having;
}

// What an unknown option is told: the option it most likely meant, or the
// subcommands that take it.
std::string unknown_option(const CLI::App& app, const CLI::App& command, std::string_view typed,
                           const std::string& where) {
    const std::string word(typed.substr(typed.find_first_not_of('-')));
    const bool top = &app == &command;
    const std::vector<std::string> others = subcommands_with(app, word, command.get_name());
    if (top && !others.empty()) {
        return where + ": " + std::string(typed) + " goes after the subcommand: " + listed(others);
    }
    if (!others.empty()) {
        return where + ": " + std::string(typed) + " is not an option of " + command.get_name() +
               " (" + listed(others, " and ") + (others.size() == 1 ? " takes" : " take") +
               " it)";
    }
    return where + ": " + std::string(typed) + ": unknown option" +
           did_you_mean(word, option_words(command), "--");
}

bool is_number(std::string_view text) {
    return text.find_first_not_of("0123456789.eE+-") == std::string_view::npos;
}

// Refuses the first option that neither the subcommand nor the program
// knows, before anything else is checked: a mistyped option otherwise shows
// as the option it was meant for being missing.
void check_options(std::string_view program, const CLI::App& app,
                   std::span<const char* const> args) {
    const CLI::App* command = &app;
    std::string where(program);
    for (std::size_t j = 0; j < args.size(); ++j) {
        const std::string_view arg = args[j];
        if (arg == "--") {
            return;
        }
        if (j == 0 && !arg.empty() && arg[0] != '-') {
            command = app.get_subcommand(std::string(arg));
            where += " " + std::string(arg);
            continue;
        }
        // A value of its own (a positional argument, -, a negative number)
        // or a short option.
        if (arg.size() < 2 || arg[0] != '-' || is_number(arg) || arg == "-h") {
            continue;
        }
        const std::string_view name = arg.substr(0, arg.find('='));
        if (name == "--help" || (command == &app && name == "--version")) {
            continue;
        }
        const CLI::Option* option =
            arg[1] == '-' ? command->get_option_no_throw(std::string(name)) : nullptr;
        if (option == nullptr) {
            throw UsageError(unknown_option(app, *command, name, where) + " (see " + where +
                             " --help)");
        }
        if (option->get_type_size() != 0 && name.size() == arg.size()) {
            ++j;  // its value, whatever it looks like
        }
    }
}

// The message of a CLI11 parse error on one line, with the subcommand named.
std::string parse_failure(std::string_view program, const CLI::App& app, const CLI::Error& error) {
    std::string where(program);
    for (const CLI::App* sub : app.get_subcommands()) {
        where += " " + sub->get_name();
    }
    std::string message = error.what();
    for (char& c : message) {
        if (c == '\n') c = ' ';
    }
    return where + ": " + message + " (see " + where + " --help)";
}

// The end of a subcommand's help: the planet numbers of the system its
// --system and --add-planet give (the Solar System's without them), then
// its columns.
std::string help_footer(const CLI::App& command, const Subcommand& subcommand) {
    OptionTexts given(subcommand.parameters);
    for (const char* keyword : {"system", "add_planet"}) {
        const CLI::Option* option = command.get_option(option_name(keyword));
        if (option->count() != 0) {
            given.give(keyword, option->results());
        }
    }
    const frontend::ChosenSystem system = frontend::chosen_system(given);
    return "Planets of the system " + system.planets.system().name + ": " +
           system.planets.numbering() + "\n" + columns_text(subcommand);
}

// The values given to a parsed subcommand's options.
OptionTexts given_texts(const CLI::App& command, const std::vector<Parameter>& parameters) {
    OptionTexts texts(parameters);
    for (const Parameter& parameter : parameters) {
        const CLI::Option* option = command.get_option(cli_name(parameter));
        if (option->count() == 0) {
            continue;
        }
        if (parameter.value_name.empty()) {
            texts.set(parameter.keyword);
        } else {
            texts.give(parameter.keyword, option->results());
        }
    }
    return texts;
}

Format format_named(std::string_view option, const std::string& name) {
    if (name == "csv") return Format::csv;
    if (name == "json") return Format::json;
    if (name == "dat") return Format::dat;
    refuse(option, name, "csv, json or dat");
}

Format format_of(const OptionTexts& given) {
    if (given.has("format")) {
        return format_named("--format", given.text("format"));
    }
    const std::string extension =
        std::filesystem::path(given.has("output") ? given.text("output") : "").extension().string();
    if (extension == ".json") return Format::json;
    if (extension == ".dat") return Format::dat;
    return Format::csv;
}

ProgressMode progress_of(const OptionTexts& given) {
    const std::string word = given.has("progress") ? given.text("progress") : "auto";
    if (word == "auto") return ProgressMode::automatic;
    if (word == "always") return ProgressMode::always;
    if (word == "never") return ProgressMode::never;
    refuse("--progress", word, "auto, always or never");
}

// --resume continues a csv file named by --output, which it must not replace.
void check_resume(const OutputSettings& settings) {
    if (!settings.resume) {
        return;
    }
    if (!settings.path) {
        throw InvalidInput("--resume needs --output: the file of the run to continue");
    }
    if (settings.force) {
        throw InvalidInput("--resume and --force exclude each other: --resume keeps the file");
    }
    if (settings.format != Format::csv) {
        refuse("--format", settings.format == Format::json ? "json" : "dat",
               "csv with --resume: only a csv file can be continued");
    }
}

OutputSettings output_of(const OptionTexts& given, std::string_view subcommand) {
    OutputSettings settings;
    settings.format = format_of(given);
    if (given.has("output")) {
        const std::string path = given.text("output");
        if (path.empty()) {
            refuse("--output", path, output_rule);
        }
        if (path != "-") {
            settings.path = path;
        }
    }
    settings.force = given.has("force");
    settings.progress = progress_of(given);
    settings.resume = given.has("resume");
    // Catalogue rows and grid points have columns of their own that the
    // dialogue's fixed records cannot hold.
    if (settings.format == Format::dat && subcommand != "survey" && subcommand != "strength") {
        refuse("--format", "dat", "csv or json: dat holds the dialogue's columns only");
    }
    check_resume(settings);
    return settings;
}

}  // namespace

Command parse_command_line(std::string_view program, std::span<const char* const> args) {
    CLI::App app("Three-body mean-motion resonances and their strengths.\n"
                 "Without arguments the program asks its five questions instead.",
                 std::string(program));
    app.set_version_flag("--version", version_text(program));
    app.require_subcommand(1);
    for (const Subcommand& subcommand : frontend::subcommands()) {
        add_subcommand(app, subcommand);
    }
    add_systems_subcommand(app);
    if (!args.empty()) {
        check_subcommand(program, args[0]);
    }
    check_options(program, app, args);
    std::vector<std::string> arguments(args.begin(), args.end());
    std::reverse(arguments.begin(), arguments.end());
    try {
        app.parse(arguments);
    } catch (const CLI::CallForHelp&) {
        if (app.get_subcommands().empty()) {
            return ShowText{app.help("", CLI::AppFormatMode::All)};
        }
        CLI::App* command = app.get_subcommands().front();
        if (const Subcommand* subcommand = frontend::find_subcommand(command->get_name())) {
            try {
                command->footer(help_footer(*command, *subcommand));
            } catch (const InvalidInput& error) {
                throw UsageError(std::string(program) + " " + subcommand->name + ": " +
                                 error.what());
            }
        }
        return ShowText{command->help()};
    } catch (const CLI::CallForVersion& version) {
        return ShowText{std::string(version.what()) + "\n"};
    } catch (const CLI::ParseError& error) {
        throw UsageError(parse_failure(program, app, error));
    }
    const CLI::App& command = *app.get_subcommands().front();
    if (command.get_name() == systems_name) {
        return systems_listing(program, command);
    }
    const Subcommand& subcommand = *frontend::find_subcommand(command.get_name());
    const OptionTexts given = given_texts(command, all_parameters(subcommand));
    try {
        frontend::ChosenSystem system = frontend::chosen_system(given);
        frontend::AnySettings settings = subcommand.settings(given, system.planets);
        return BatchRun{subcommand.name, std::move(system), std::move(settings),
                        output_of(given, subcommand.name)};
    } catch (const InvalidInput& error) {
        throw UsageError(std::string(program) + " " + subcommand.name + ": " + error.what());
    }
}

}  // namespace tbres::cli
