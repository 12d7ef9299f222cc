#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/curve_extremes.hpp"

namespace tbres::frontend {

// What a column holds: a whole number, a real, true or false, text, a run
// of reals (the rho samples) or the list of extremes of rho(sigma).
enum class CellKind { integer, real, flag, text, reals, extremes };

// One value of a row, in the alternative of its column's kind. Text, reals
// and extremes are views into the row, valid while the row is.
using Cell = std::variant<std::int64_t, double, bool, std::string_view, std::span<const double>,
                          std::span<const Extremum>>;

// One column of a table of rows: its name, what it holds, its unit ("au",
// "deg"; "" for a pure number or text) and its value in a row; a column of
// reals also names each of its values, as the csv's columns ("rho_0",
// "rho_10", ...). Every output of rows is made from such a table: the csv
// (which has no place for extremes, and writes a column of reals as one
// column per value), the json (every column, reals as an array, extremes as
// a list of {"sigma", "rho"} objects) and numpy's structured arrays (no
// extremes; reals as a sub-array), so that a column added to a table is in
// each of them.
template <typename Row>
struct Column {
    Column(std::string name_, CellKind kind_, std::string_view unit_,
           std::function<Cell(const Row&)> value_, std::vector<std::string> parts_ = {})
        : name(std::move(name_)),
          kind(kind_),
          unit(unit_),
          value(std::move(value_)),
          parts(std::move(parts_)) {}

    std::string name;
    CellKind kind;
    std::string_view unit;
    std::function<Cell(const Row&)> value;
    std::vector<std::string> parts;
};

// What an output needs of a column before any row: all but the reader.
struct ColumnHead {
    std::string name;
    CellKind kind;
    std::string_view unit;
    std::vector<std::string> parts;
};

template <typename Row>
std::vector<ColumnHead> heads_of(const std::vector<Column<Row>>& columns) {
    std::vector<ColumnHead> heads;
    heads.reserve(columns.size());
    for (const Column<Row>& column : columns) {
        heads.push_back(ColumnHead{column.name, column.kind, column.unit, column.parts});
    }
    return heads;
}

// The cells of one row, in the columns' order.
template <typename Row>
std::vector<Cell> cells_of(const std::vector<Column<Row>>& columns, const Row& row) {
    std::vector<Cell> cells;
    cells.reserve(columns.size());
    for (const Column<Row>& column : columns) {
        cells.push_back(column.value(row));
    }
    return cells;
}

// The columns of one row type read through another: the same names, kinds
// and units, each value taken from the part of the outer row that `part`
// gives.
template <typename Outer, typename Inner, typename Part>
std::vector<Column<Outer>> read_through(const std::vector<Column<Inner>>& columns, Part part) {
    std::vector<Column<Outer>> outer;
    for (const Column<Inner>& column : columns) {
        outer.push_back(Column<Outer>{
            column.name, column.kind, column.unit,
            [value = column.value, part](const Outer& row) { return value(part(row)); },
            column.parts});
    }
    return outer;
}

}  // namespace tbres::frontend
