#include "cli/command_line.hpp"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "cli/columns_help.hpp"
#include "cli/command_options.hpp"
#include "cli/nearest_word.hpp"
#include "cli/option_texts.hpp"
#include "cli/systems_listing.hpp"
#include "cli/usage_error.hpp"
#include "cli/version_text.hpp"
#include "core/errors.hpp"
#include "frontend/parameter_rules.hpp"

namespace tbres::cli {

namespace {

using frontend::Parameter;
using frontend::refuse;
using frontend::Subcommand;

constexpr std::string_view output_rule = "a file name, or - for standard output";

std::string cli_name(const Parameter& parameter) {
    return parameter.positional ? parameter.value_name : option_name(parameter.keyword);
}

// A subcommand's options on its command line, from the table of options.
CLI::App* add_subcommand(CLI::App& app, const CommandOptions& entry) {
    CLI::App* command = app.add_subcommand(entry.name, entry.summary);
    for (const Parameter& parameter : entry.parameters) {
        CLI::Option* option =
            parameter.value_name.empty() && !parameter.positional
                ? command->add_flag(cli_name(parameter), parameter.help)
                : command->add_option(cli_name(parameter), CLI::callback_t{}, parameter.help);
        if (!parameter.value_name.empty() && !parameter.positional) {
            option->type_name(parameter.value_name);
        }
        if (parameter.required) {
            option->required();
        }
        if (parameter.repeatable) {
            option->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
        }
    }
    for (const Parameter& parameter : entry.parameters) {
        if (!parameter.excludes.empty()) {
            command->get_option(cli_name(parameter))
                ->excludes(command->get_option(option_name(parameter.excludes)));
        }
    }
    if (entry.subcommand != nullptr) {
        command->footer(columns_text(*entry.subcommand));
    }
    return command;
}

// The subcommand that lists the built-in systems, which computes nothing.
constexpr std::string_view systems_name = "systems";

std::vector<std::string> subcommand_names() {
    std::vector<std::string> names;
    for (const CommandOptions& command : command_options()) {
        names.push_back(command.name);
    }
    return names;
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
    if (subcommand == "bodies" && given.has("angles")) {
        settings.angles = given.text("angles");
        if (settings.angles->empty()) {
            refuse("--angles", "", "a file's path");
        }
        if (settings.resume) {
            throw InvalidInput("--angles and --resume exclude each other: the angles file is "
                               "written whole, by one run");
        }
    }
    // Catalogue rows and grid points have columns of their own that the
    // dialogue's fixed records cannot hold.
    if (settings.format == Format::dat && subcommand != "survey" && subcommand != "strength") {
        refuse("--format", "dat", "csv or json: dat holds the dialogue's columns only");
    }
    check_resume(settings);
    return settings;
}

// An output that is a file the run reads would be replaced by its results
// (and a continued one read as the system): refused, whatever path names it.
void check_output_is_no_input(const OutputSettings& output,
                              const frontend::ChosenSystem& system) {
    std::error_code missing;
    if (output.path && system.file &&
        std::filesystem::equivalent(*output.path, *system.file, missing)) {
        refuse("--output", *output.path,
               "a file other than the system description --system " + *system.file +
                   ", which the results would replace");
    }
}

}  // namespace

Command parse_command_line(std::string_view program, std::span<const char* const> args) {
    CLI::App app{std::string(program_description), std::string(program)};
    app.set_help_flag("-h,--help", std::string(help_option_help));
    app.set_version_flag("--version", version_text(program), std::string(version_option_help));
    app.require_subcommand(1);
    for (const CommandOptions& command : command_options()) {
        add_subcommand(app, command);
    }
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
    const OptionTexts given = given_texts(command, find_command(subcommand.name)->parameters);
    try {
        frontend::ChosenSystem system = frontend::chosen_system(given);
        frontend::AnySettings settings = subcommand.settings(given, system.planets);
        OutputSettings output = output_of(given, subcommand.name);
        check_output_is_no_input(output, system);
        return BatchRun{subcommand.name, std::move(system), std::move(settings),
                        std::move(output)};
    } catch (const InvalidInput& error) {
        throw UsageError(std::string(program) + " " + subcommand.name + ": " + error.what());
    }
}

}  // namespace tbres::cli
