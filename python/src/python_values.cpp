#include "python_values.hpp"

#include <cmath>

#include "core/errors.hpp"
#include "frontend/parameter_rules.hpp"

namespace tbres::python {

namespace {

// A Python object this code owns a reference to, from a call that may fail.
py::object owned(PyObject* object) { return py::reinterpret_steal<py::object>(object); }

// A str in UTF-8, a code point that UTF-8 cannot hold written as its Python
// escape; nothing when even that fails.
std::optional<std::string> utf8_text(py::handle str) {
    const py::object bytes =
        owned(PyUnicode_AsEncodedString(str.ptr(), "utf-8", "backslashreplace"));
    if (!bytes) {
        PyErr_Clear();
        return std::nullopt;
    }
    return std::string(PyBytes_AS_STRING(bytes.ptr()),
                       static_cast<std::size_t>(PyBytes_GET_SIZE(bytes.ptr())));
}

}  // namespace

std::string value_text(py::handle value) {
    constexpr std::size_t longest = 80;
    std::optional<std::string> shown;
    const py::object str = owned(PyObject_Str(value.ptr()));
    if (str) {
        shown = utf8_text(str);
    } else {
        PyErr_Clear();
    }
    if (!shown) {
        return "<" + type_name(value) + ">";
    }
    std::string text = std::move(*shown);
    if (text.size() > longest) {
        text = text.substr(0, longest - 3) + "...";
    }
    return text;
}

std::string type_name(py::handle value) { return Py_TYPE(value.ptr())->tp_name; }

void refuse_type(std::string_view name, std::string_view what, py::handle value) {
    throw py::type_error(std::string(name) + " must be " + std::string(what) + ", not " +
                         type_name(value));
}

bool is_flag(py::handle value) {
    if (PyBool_Check(value.ptr())) {
        return true;
    }
    const py::object numpy_bool = py::module_::import("numpy").attr("bool_");
    return py::isinstance(value, numpy_bool);
}

bool is_text(py::handle value) {
    return PyUnicode_Check(value.ptr()) || PyBytes_Check(value.ptr()) ||
           PyByteArray_Check(value.ptr());
}

std::optional<std::string> text_of(py::handle value) {
    if (!PyUnicode_Check(value.ptr())) {
        return std::nullopt;
    }
    return utf8_text(value);
}

std::int64_t whole_number(std::string_view name, py::handle value, std::int64_t low,
                          std::int64_t high, std::string_view rule) {
    if (is_flag(value) || !PyIndex_Check(value.ptr())) {
        refuse_type(name, "a whole number", value);
    }
    const py::object index = owned(PyNumber_Index(value.ptr()));
    if (!index) {
        PyErr_Clear();
        refuse_type(name, "a whole number", value);
    }
    int overflow = 0;
    const long long number = PyLong_AsLongLongAndOverflow(index.ptr(), &overflow);
    if (overflow != 0 || number < low || number > high) {
        frontend::refuse(name, value_text(value), rule);
    }
    return number;
}

double finite_real(std::string_view name, py::handle value, std::string_view rule) {
    if (is_flag(value) || is_text(value)) {
        refuse_type(name, "a real number", value);
    }
    const py::object real = owned(PyNumber_Float(value.ptr()));
    if (!real) {
        const bool too_large = PyErr_ExceptionMatches(PyExc_OverflowError) != 0;
        PyErr_Clear();
        if (!too_large) {
            refuse_type(name, "a real number", value);
        }
        frontend::refuse(name, value_text(value), rule);
    }
    const double number = PyFloat_AS_DOUBLE(real.ptr());
    if (!std::isfinite(number)) {
        frontend::refuse(name, value_text(value), rule);
    }
    return number;
}

std::optional<std::vector<py::object>> items_of(py::handle value) {
    if (is_text(value) || !PySequence_Check(value.ptr())) {
        return std::nullopt;
    }
    const Py_ssize_t size = PySequence_Size(value.ptr());
    if (size < 0) {
        PyErr_Clear();
        return std::nullopt;
    }
    std::vector<py::object> result;
    for (Py_ssize_t j = 0; j < size; ++j) {
        py::object item = owned(PySequence_GetItem(value.ptr(), j));
        if (!item) {
            PyErr_Clear();
            return std::nullopt;
        }
        result.push_back(std::move(item));
    }
    return result;
}

}  // namespace tbres::python
