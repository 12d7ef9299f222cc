#include "record_array.hpp"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace tbres::python {

namespace {

using frontend::Cell;
using frontend::CellKind;

// Text as a Python str: UTF-8, a byte that is not as U+FFFD.
py::str decoded(std::string_view text) {
    PyObject* str = PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()),
                                         "replace");
    if (str == nullptr) {
        throw py::error_already_set();
    }
    return py::reinterpret_steal<py::str>(str);
}

// The widest text of a column, in code points (at least 1: numpy has no
// field of width 0).
std::size_t text_width(const std::vector<std::vector<Cell>>& rows, std::size_t column) {
    std::size_t width = 1;
    for (const auto& row : rows) {
        const py::str text = decoded(std::get<std::string_view>(row[column]));
        width = std::max(width, static_cast<std::size_t>(PyUnicode_GET_LENGTH(text.ptr())));
    }
    return width;
}

py::object field_type(const frontend::ColumnHead& column,
                      const std::vector<std::vector<Cell>>& rows, std::size_t j) {
    switch (column.kind) {
        case CellKind::integer: return py::str("i8");
        case CellKind::real: return py::str("f8");
        case CellKind::flag: return py::str("?");
        case CellKind::text: return py::str("U" + std::to_string(text_width(rows, j)));
        default: return py::str("f8");
    }
}

// Writes one cell at `target`, `size` bytes of the field.
void put(char* target, std::size_t size, const Cell& cell) {
    std::visit(
        [&](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::string_view>) {
                // numpy's "U" type: UCS-4 code units, zero-padded.
                const py::str text = decoded(value);
                std::memset(target, 0, size);
                if (PyUnicode_AsUCS4(text.ptr(), reinterpret_cast<Py_UCS4*>(target),
                                     static_cast<Py_ssize_t>(size / 4), 0) == nullptr) {
                    throw py::error_already_set();
                }
            } else if constexpr (std::is_same_v<T, std::span<const double>>) {
                if (value.size_bytes() != size) {
                    throw std::logic_error("reals not of their field's length");
                }
                std::memcpy(target, value.data(), size);
            } else if constexpr (std::is_same_v<T, std::span<const Extremum>>) {
                throw std::logic_error("extremes have no field");
            } else {
                if (sizeof value != size) {
                    throw std::logic_error("value not of its field's size");
                }
                std::memcpy(target, &value, sizeof value);
            }
        },
        cell);
}

}  // namespace

py::array record_array(const std::vector<frontend::ColumnHead>& columns,
                       const std::vector<std::vector<Cell>>& rows) {
    py::list layout;
    std::vector<std::size_t> kept;
    for (std::size_t j = 0; j < columns.size(); ++j) {
        const frontend::ColumnHead& column = columns[j];
        if (column.kind == CellKind::extremes) {
            continue;
        }
        if (column.kind == CellKind::reals) {
            layout.append(py::make_tuple(column.name, "f8", py::make_tuple(column.parts.size())));
        } else {
            layout.append(py::make_tuple(column.name, field_type(column, rows, j)));
        }
        kept.push_back(j);
    }
    const py::dtype dtype = py::dtype::from_args(layout);
    py::array array(dtype, std::vector<py::ssize_t>{static_cast<py::ssize_t>(rows.size())});
    const auto itemsize = static_cast<std::size_t>(dtype.itemsize());
    std::memset(array.mutable_data(), 0, rows.size() * itemsize);
    const py::dict fields = dtype.attr("fields");
    auto* data = static_cast<char*>(array.mutable_data());
    for (const std::size_t j : kept) {
        const py::tuple entry = fields[py::str(columns[j].name)];
        const auto offset = entry[1].cast<std::size_t>();
        const auto size = static_cast<std::size_t>(entry[0].cast<py::dtype>().itemsize());
        for (std::size_t row = 0; row < rows.size(); ++row) {
            put(data + row * itemsize + offset, size, rows[row][j]);
        }
    }
    return array;
}

}  // namespace tbres::python
