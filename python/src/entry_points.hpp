#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tbres::python {

namespace py = pybind11;

// The functions of the module tbres._tbres. Each takes the keywords of the
// Python layer's function (tbres/__init__.py) as they were passed, unchecked,
// and checks them as the command line checks its options
// (frontend/run_settings.hpp, keyword_values.hpp).

// The planet table of the system the keywords give (system, add_planet):
// the json's planet columns (frontend/result_columns.hpp).
py::array planets(py::dict keywords);

// The resonances the search keeps within the bounds, in the order found
// (planet pair, then k0, k1, k2): k0, k1, p1, k2, p2, p, q, a.
py::array search(py::dict keywords);

// The rows of a subcommand (survey, strength, bodies, map) with its columns,
// and the bodies a bodies run skipped as (name, line, why) tuples (none for
// the others). For bodies, `catalogue` is a file's path, or the columns
// (name, a, e, inc, argper) of a table given as a tuple of a list of names
// and four arrays of reals.
py::tuple run(const std::string& subcommand, py::dict keywords);

// The strengths of one resonance (pair, k) at every orbit of e, inc and
// argper (and a, when given), which numpy broadcasts against each other:
// a flat structured array of the survey's columns, row j the j-th orbit of
// the broadcast shape in C order. An element refused is named by its
// place: "e[1, 2]: '1.5' is not allowed: ...".
py::array strengths(py::dict keywords);

// Where the columns name, a, e, inc and argper of a table are among its
// titles (matched as a CSV catalogue's header is), then epoch, M and node,
// each nothing when the table has none.
std::vector<std::optional<std::size_t>> catalogue_columns(const std::vector<std::string>& titles);

// The local minima and maxima of samples of rho(sigma) on the circle
// (sigma_j = j * 360 / S degrees), each refined by the parabola through it and
// its neighbours (the rules of the command line's sigma_min and sigma_max):
// two arrays of shape (count, 2) holding (sigma, rho) rows.
py::tuple extremes(py::handle rho);

// A verification of one resonance (verify's keywords): its particles with
// verify's columns, and its summary as a dict of the summary's fields (NaN
// where no particle librates).
py::tuple verify(py::dict keywords);

// The filtered critical angle of the particle of a verification's grid that
// starts at a0, sigma0 with the osculating a a0_osculating (the run its row
// judged): the middle of each filter length (years) and the angle there
// (degrees in [0, 360)), two arrays.
py::tuple filtered_angle(py::dict keywords, double a0, double sigma0, double a0_osculating);

// The csv's names of `count` rho samples: rho_0, rho_10, ...
std::vector<std::string> rho_column_names(std::int32_t count);

// The resonance of the keywords pair and k (numbers, names or a label, as
// strength() takes them, in the system of system and add_planet) as
// (label, p1_name, p2_name): ("4J-2S-1", "Jupiter", "Saturn").
py::tuple resonance_names(py::dict keywords);

// The label of (k0, k1, k2) with planets p1, p2 of the system of the
// keywords system and add_planet, whatever the coefficients: "4J-2S-1".
std::string resonance_label(py::dict keywords, std::int32_t p1, std::int32_t p2, std::int32_t k0,
                            std::int32_t k1, std::int32_t k2);

}  // namespace tbres::python
