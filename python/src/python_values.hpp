#pragma once

#include <pybind11/pybind11.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tbres::python {

namespace py = pybind11;

// Conversions of one Python value into a checked number, in the words of
// the command line: a value of the right type outside what is allowed is a
// ValueError
//   "NAME: 'VALUE' is not allowed: RULE"
// (VALUE the value's str(), RULE from frontend/parameter_rules.hpp), and a
// value of another type a TypeError naming the type
//   "NAME must be a real number, not str".
// Numbers may be Python or numpy scalars; True and False are not numbers
// here. Conversions call no Python code but str() and the numeric
// conversions of the value's type.

// The value as a refusal shows it: its str(), cut to 80 characters ("...")
// so that a huge number does not fill the screen; a str that UTF-8 cannot
// hold (a lone surrogate) with its escape.
std::string value_text(py::handle value);

// The name of the value's type, as Python's own messages give it: "str",
// "NoneType", "numpy.float64".
std::string type_name(py::handle value);

// Throws TypeError "NAME must be WHAT, not TYPE".
[[noreturn]] void refuse_type(std::string_view name, std::string_view what, py::handle value);

// A whole number in [low, high]: 12, numpy.int64(12) -> 12; 101 with high 100
// or 10**30 -> ValueError; 12.0, "12", None -> TypeError.
std::int64_t whole_number(std::string_view name, py::handle value, std::int64_t low,
                          std::int64_t high, std::string_view rule);

// A finite real: 0.3, 3, numpy.float32(0.5) -> the double; nan, inf or
// 10**400 -> ValueError; "0.3", None -> TypeError.
double finite_real(std::string_view name, py::handle value, std::string_view rule);

// Whether the value is True or False (Python's or numpy's).
bool is_flag(py::handle value);

// Whether it is text: str, bytes or bytearray.
bool is_text(py::handle value);

// The text of a str value in UTF-8 (an escaped lone surrogate holds a
// backslash, which no planet or number has); nothing for another type.
std::optional<std::string> text_of(py::handle value);

// The items of a list, tuple or one-dimensional array, or nothing for a
// value that is not one (text is not).
std::optional<std::vector<py::object>> items_of(py::handle value);

}  // namespace tbres::python
