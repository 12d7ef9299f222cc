// The extension module tbres._tbres: the front-end layer's runs for the
// Python layer (tbres/__init__.py), which documents each function.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "core/errors.hpp"
#include "core/processors.hpp"
#include "command_line.hpp"
#include "entry_points.hpp"
#include "catalogue/catalogue_error.hpp"
#include "frontend/run_errors.hpp"

namespace py = pybind11;

PYBIND11_MODULE(_tbres, module) {
    module.doc() = "The computation of tbres; use the package tbres.";
    module.attr("__version__") = TBRES_VERSION;

    // A refused argument is the caller's mistake: ValueError with the
    // command line's message, TypeError for parameters that do not go
    // together (as a call with a missing argument is), ValueError for a
    // catalogue line that cannot be read. Any other failure is a
    // RuntimeError (pybind11's translation of std::exception).
    py::register_exception_translator([](std::exception_ptr failure) {
        try {
            if (failure) {
                std::rethrow_exception(failure);
            }
        } catch (const tbres::frontend::ParameterConflict& conflict) {
            PyErr_SetString(PyExc_TypeError, conflict.what());
        } catch (const tbres::InvalidInput& refusal) {
            PyErr_SetString(PyExc_ValueError, refusal.what());
        } catch (const tbres::catalogue::CatalogueError& unreadable) {
            PyErr_SetString(PyExc_ValueError, unreadable.what());
        }
    });

    module.def("planets", &tbres::python::planets, py::arg("keywords"));
    module.def("search", &tbres::python::search, py::arg("keywords"));
    module.def("run", &tbres::python::run, py::arg("subcommand"), py::arg("keywords"));
    module.def("strengths", &tbres::python::strengths, py::arg("keywords"));
    module.def("verify", &tbres::python::verify, py::arg("keywords"));
    module.def("filtered_angle", &tbres::python::filtered_angle, py::arg("keywords"),
               py::arg("a0"), py::arg("sigma0"), py::arg("a0_osculating"));
    module.def("catalogue_columns", &tbres::python::catalogue_columns, py::arg("titles"));
    module.def("extremes", &tbres::python::extremes, py::arg("rho").none(true));
    module.def("rho_column_names", &tbres::python::rho_column_names, py::arg("count"));
    module.def("resonance_names", &tbres::python::resonance_names, py::arg("keywords"));
    module.def("resonance_label", &tbres::python::resonance_label, py::arg("keywords"),
               py::arg("p1"), py::arg("p2"), py::arg("k0"), py::arg("k1"), py::arg("k2"));
    module.def("available_processors", &tbres::available_processors);
    module.def("command_line", &tbres::python::command_line, py::arg("args"));
}
