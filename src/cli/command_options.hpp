#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "frontend/subcommands.hpp"

namespace tbres::cli {

// The command line's one table of options: every subcommand with every
// option it takes, in the order of its usage text. The parser and --help
// are made from it, and so are the manual page, the shell completion and
// the option reference (src/manual), so that none of them can name an
// option the program does not take or miss one it does.
struct CommandOptions {
    std::string name;
    std::string summary;
    std::vector<frontend::Parameter> parameters;
    // The front-end layer's subcommand it runs; nullptr for `systems`,
    // which computes nothing.
    const frontend::Subcommand* subcommand = nullptr;
};

// What the program says of itself above its subcommands in --help.
inline constexpr std::string_view program_description =
    "Three-body mean-motion resonances and their strengths.\n"
    "Without arguments the program asks its five questions instead.";

// The options of the program itself, before any subcommand.
inline constexpr std::string_view help_option_help = "Print this help message and exit";
inline constexpr std::string_view version_option_help =
    "Display program version information and exit";

// survey, strength, bodies, map and verify, each with the front-end layer's
// parameters of its run followed by the output's (--format, --output,
// --force, --progress and, but for strength, --resume); then systems.
const std::vector<CommandOptions>& command_options();

// The entry of that name, or nullptr.
const CommandOptions* find_command(std::string_view name);

}  // namespace tbres::cli
