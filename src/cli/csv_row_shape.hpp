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
// form or nan, inf, -inf, flags true or false):
//   "it has 19 fields where this run writes 20"
//   "its field drho is '0.0013x', which is not a number as this run writes them"
std::optional<std::string> row_shape_fault(std::string_view line,
                                           const std::vector<RowField>& fields);

}  // namespace tbres::cli
