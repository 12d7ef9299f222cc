#pragma once

#include <string>
#include <string_view>

namespace tbres::manual {

// The manual page tbres(1) in roff (man macros): what the program does,
// the dialogue and the subcommands, each with its usage line, its options
// from the command line's table with their help texts, and the columns of
// its csv; the exit statuses, the files and the related commands.
// `version` is the project's ("0.2.0").
std::string manual_page(std::string_view version);

// `text` as roff prints it literally: '\' and '-' escaped ('-' as the
// minus sign, so that options copied from the page work), and a '.' or '\''
// that would begin a line made harmless.
std::string roff_text(std::string_view text);

}  // namespace tbres::manual
