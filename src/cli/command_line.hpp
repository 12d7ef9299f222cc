#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "cli/bodies_settings.hpp"
#include "cli/map_settings.hpp"
#include "cli/run_settings.hpp"

namespace tbres::cli {

// Text to show on standard output with exit status 0 (--help, --version).
struct ShowText {
    std::string text;
};

using Command =
    std::variant<ShowText, SurveySettings, StrengthSettings, BodiesSettings, MapSettings>;

// Reads the arguments after the program name into what to run. `program`
// names the program in help and messages ("tbres"). Throws UsageError with
// a one-line message for anything that cannot be run.
Command parse_command_line(std::string_view program, std::span<const char* const> args);

}  // namespace tbres::cli
