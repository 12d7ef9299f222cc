#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "cli/output_settings.hpp"
#include "frontend/chosen_system.hpp"
#include "frontend/subcommands.hpp"

namespace tbres::cli {

// Text to show on standard output with exit status 0 (--help, --version).
struct ShowText {
    std::string text;
};

// A subcommand to run: the planetary system, its checked settings and where
// its rows go.
struct BatchRun {
    std::string subcommand;
    frontend::ChosenSystem system;
    frontend::AnySettings settings;
    OutputSettings output;
};

using Command = std::variant<ShowText, BatchRun>;

// Reads the arguments after the program name into what to run, with the
// options of the front-end layer's subcommands (frontend/subcommands.hpp)
// and the output's own; the resonances are located in the system that
// --system and --add-planet give. `systems` lists the built-in systems.
// `program` names the program in help and messages ("tbres"). Throws
// UsageError with a one-line message for anything that cannot be run: an
// unknown option first, with the one it most likely meant
//   "tbres survey: --ecc: unknown option; did you mean --e? (see tbres survey --help)"
// then a missing or malformed value.
Command parse_command_line(std::string_view program, std::span<const char* const> args);

}  // namespace tbres::cli
