#pragma once

#include <string>

namespace tbres::manual {

// The option reference in Markdown (docs/manual/options.md): the program's
// own options, then for each subcommand its summary, usage line, a table
// of its options (each with its value, whether it is required or excludes
// another, and its help text) and the columns of its csv.
std::string options_reference();

// `text` fit for a cell of a Markdown table: '|' escaped, and outside code
// spans '*', '<' and a '_' not inside a word, so that no text reads as
// emphasis or markup.
std::string table_cell(const std::string& text);

}  // namespace tbres::manual
