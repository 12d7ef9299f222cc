#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <span>
#include <vector>

#include "frontend/columns.hpp"

namespace tbres::python {

namespace py = pybind11;

// Rows as a numpy structured array with one field per column, in order, as
// the columns' kinds say: a whole number "i8", a real "f8", a flag "?",
// text "U" as wide as the longest (bytes that are not UTF-8 as U+FFFD), a
// column of reals a sub-array of "f8" (rows x values); extremes are left
// out. result["a"][j] is the a of row j. Made with the GIL held.
py::array record_array(const std::vector<frontend::ColumnHead>& columns,
                       const std::vector<std::vector<frontend::Cell>>& rows);

template <typename Row>
py::array record_array(const std::vector<frontend::Column<Row>>& columns,
                       std::span<const Row> rows) {
    std::vector<std::vector<frontend::Cell>> cells;
    cells.reserve(rows.size());
    for (const Row& row : rows) {
        cells.push_back(frontend::cells_of(columns, row));
    }
    return record_array(frontend::heads_of(columns), cells);
}

}  // namespace tbres::python
