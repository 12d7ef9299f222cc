#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/columns.hpp"

namespace tbres::cli {

// One field of the rows of a csv output: the column's name and what it holds.
// A column of reals has one field per value, each a real; extremes have none.
struct RowField {
    std::string name;
    frontend::CellKind kind;
};

// A text field as the csv writer writes it, RFC 4180's way: in double
// quotes, inner quotes doubled, when it holds a separator, a quote, a line
// end or '#' (which a reader told comment="#" would take as the start of a
// comment), or blanks at either end; else bare.
//   Ceres -> Ceres;   "A, B" -> "\"A, B\"";   ' x' -> "\" x\""
std::string csv_text_field(std::string_view text);

// The fields of one csv line (without its line feed), a quoted field
// without its quotes, as RFC 4180 has them; nothing when a quote is out of
// place. Lines and fields shown bare:
//   1,2.5,x         -> 1 | 2.5 | x
//   "a,""b""",1     -> a,"b" | 1
//   "a"b,1  or a"b  -> nothing
std::optional<std::vector<std::string>> csv_fields(std::string_view line);

// What keeps a line from being a row that the csv writer writes for these
// fields, or nothing when it is one: each field holds its kind in the text
// the writer gives it (whole numbers in decimal, reals in their shortest
// form or nan, inf, -inf, flags true or false), quoted only where the
// writer quotes it:
//   "it has 19 fields where this run writes 20"
//   "its field drho is '0.0013x', which is not a number as this run writes them"
//   "its field drho is not quoted as this run quotes it (0.0013)"
std::optional<std::string> row_shape_fault(std::string_view line,
                                           const std::vector<RowField>& fields);

}  // namespace tbres::cli
