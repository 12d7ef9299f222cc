#pragma once

#include <pybind11/pybind11.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/resonance.hpp"

namespace tbres::python {

namespace py = pybind11;

// Conversions of the Python functions' arguments into checked values. A value
// outside what is allowed is refused with the words of the command line,
//   "NAME: 'VALUE' is not allowed: RULE"
// NAME the keyword, VALUE the value's str() and RULE from parameter_rules.hpp:
// as a ValueError when the value has the right type (13.5 for e, 0 for
// threads, a tuple of three reals for a_range), as a TypeError when it has
// another (None, a string or 12.0 for a whole number). Numbers may be Python
// or numpy scalars; True and False are not numbers here. Conversions call no
// Python code but str() and the numeric conversions of the value's type.

// The value as a refusal shows it: its str(), cut to 80 characters ("...")
// so that a huge number does not fill the screen.
std::string value_text(py::handle value);

// Throws py::type_error with the message of refuse(name, value_text, rule).
[[noreturn]] void refuse_type(std::string_view name, py::handle value, std::string_view rule);

// A whole number in [low, high]: 12, numpy.int64(12) -> 12; 101 with high 100
// or 10**30 -> ValueError; 12.0, "12", None -> TypeError.
std::int64_t whole_number(std::string_view name, py::handle value, std::int64_t low,
                          std::int64_t high, std::string_view rule);

// A finite real: 0.3, 3, numpy.float32(0.5) -> the double; nan, inf or
// 10**400 -> ValueError; "0.3", None -> TypeError.
double finite_real(std::string_view name, py::handle value, std::string_view rule);

// `count` finite reals as a list, tuple or array: (2.8, 3.0) -> {2.8, 3.0};
// a refusal shows the whole value.
std::vector<double> finite_reals(std::string_view name, py::handle value, std::size_t count,
                                 std::string_view rule);

// The items of a list, tuple or one-dimensional array of exactly `count`
// items: (2.8, 3.0) with count 2 -> its two items; (2.8,) -> ValueError;
// "2.8,3.0", 2.8 or None -> TypeError.
std::vector<py::object> items(std::string_view name, py::handle value, std::size_t count,
                              std::string_view rule);

// A planet by number or by name in any case: 5, "5", "jupiter" -> 5.
std::int32_t planet(std::string_view name, py::handle value);

// Every planet pair inside a range (first, last) or "FIRST-LAST", first below
// last: (5, 6), "5-6", "jupiter-saturn" -> {5, 6}; (2, 4) -> {2,3}, {2,4}, {3,4}.
std::vector<PlanetPair> planet_range(std::string_view name, py::handle value);

// One planet pair (p1, p2) or "P1,P2", p1 below p2: (5, 6), "jupiter,saturn".
PlanetPair planet_pair(std::string_view name, py::handle value);

// A list of planet pairs: [(5, 6), (7, 8)]; an empty list gives none.
std::vector<PlanetPair> planet_pairs(std::string_view name, py::handle value);

// Three whole coefficients (k0, k1, k2), k0 at least 1 and k1, k2 not 0,
// none beyond coefficient_limit in size.
std::array<std::int32_t, 3> coefficients(std::string_view name, py::handle value);

// True or False (Python's or numpy's).
bool flag(std::string_view name, py::handle value);

// A thread count: None -> 0 (every processor this process may use), else a
// whole number from 1 to the thread limit (the computation starts at most
// threads_per_processor per processor).
unsigned thread_count(std::string_view name, py::handle value);

}  // namespace tbres::python
