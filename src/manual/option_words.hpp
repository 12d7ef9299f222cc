#pragma once

#include <string>
#include <vector>

#include "cli/command_options.hpp"

namespace tbres::manual {

// The words in which the manual page, the option reference and the shell
// completion name an option of the command line.

// How the option is typed: "--max-p" for max_p, "FILE" for a positional
// parameter.
std::string typed_name(const frontend::Parameter& parameter);

// "--max-p N", "--rho", "FILE": the option with the name of its value.
std::string option_with_value(const frontend::Parameter& parameter);

// The help text of an option with what it does not say itself: " (required)"
// after it for a required option, " (not with --pair)" for one that excludes
// another.
std::string described(const frontend::Parameter& parameter);

// "Every resonance ...": a summary as the first words of a sentence.
std::string capitalised(const std::string& text);

// The words of a subcommand's usage line: the command's name, its required
// options with their values in the table's order, and "[OPTIONS]":
// {"bodies", "FILE", "--window DA", ..., "[OPTIONS]"}.
std::vector<std::string> usage_words(const cli::CommandOptions& command);

}  // namespace tbres::manual
