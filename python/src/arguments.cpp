#include "arguments.hpp"

#include <cmath>
#include <optional>

#include "core/errors.hpp"
#include "core/parameter_rules.hpp"
#include "core/planets.hpp"
#include "core/resonance_search.hpp"
#include "core/value_text.hpp"

namespace tbres::python {

namespace {

// A Python object this code owns a reference to, from a call that may fail.
py::object owned(PyObject* object) { return py::reinterpret_steal<py::object>(object); }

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

// A str in UTF-8, a code point that UTF-8 cannot hold (a lone surrogate
// such as '\udcff') written as its Python escape, so that any str has a text
// to check and to quote in a message; nothing when even that fails.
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

// The text of a str value, nothing for another type. An escaped code point
// holds a backslash, which no planet or number has, so it is refused as a
// value rather than taken for another.
std::optional<std::string> text_of(py::handle value) {
    if (!PyUnicode_Check(value.ptr())) {
        return std::nullopt;
    }
    return utf8_text(value);
}

std::int32_t planet_text(std::string_view name, std::string_view text) {
    const auto number = parse_planet(text);
    if (!number) {
        refuse(name, text, rule::planet);
    }
    return *number;
}

// Two planets, first below second, from a pair of items or from text with
// their separator; `rule` says what is allowed.
std::array<std::int32_t, 2> two_planets(std::string_view name, py::handle value, char separator,
                                        std::string_view rule) {
    std::array<std::int32_t, 2> planets{};
    if (const auto text = text_of(value)) {
        const auto parts = split(*text, separator);
        if (parts.size() != 2) {
            refuse(name, *text, rule);
        }
        planets = {planet_text(name, parts[0]), planet_text(name, parts[1])};
    } else {
        const auto both = items(name, value, 2, rule);
        planets = {planet(name, both[0]), planet(name, both[1])};
    }
    if (planets[0] >= planets[1]) {
        refuse(name, value_text(value), rule);
    }
    return planets;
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
        return "<" + std::string(Py_TYPE(value.ptr())->tp_name) + ">";
    }
    std::string text = std::move(*shown);
    if (text.size() > longest) {
        text = text.substr(0, longest - 3) + "...";
    }
    return text;
}

void refuse_type(std::string_view name, py::handle value, std::string_view rule) {
    try {
        refuse(name, value_text(value), rule);
    } catch (const InvalidInput& refusal) {
        throw py::type_error(refusal.what());
    }
}

std::int64_t whole_number(std::string_view name, py::handle value, std::int64_t low,
                          std::int64_t high, std::string_view rule) {
    if (is_flag(value) || !PyIndex_Check(value.ptr())) {
        refuse_type(name, value, rule);
    }
    const py::object index = owned(PyNumber_Index(value.ptr()));
    if (!index) {
        PyErr_Clear();
        refuse_type(name, value, rule);
    }
    int overflow = 0;
    const long long number = PyLong_AsLongLongAndOverflow(index.ptr(), &overflow);
    if (overflow != 0 || number < low || number > high) {
        refuse(name, value_text(value), rule);
    }
    return number;
}

double finite_real(std::string_view name, py::handle value, std::string_view rule) {
    if (is_flag(value) || is_text(value)) {
        refuse_type(name, value, rule);
    }
    const py::object real = owned(PyNumber_Float(value.ptr()));
    if (!real) {
        const bool too_large = PyErr_ExceptionMatches(PyExc_OverflowError) != 0;
        PyErr_Clear();
        if (!too_large) {
            refuse_type(name, value, rule);
        }
        refuse(name, value_text(value), rule);
    }
    const double number = PyFloat_AS_DOUBLE(real.ptr());
    if (!std::isfinite(number)) {
        refuse(name, value_text(value), rule);
    }
    return number;
}

std::vector<double> finite_reals(std::string_view name, py::handle value, std::size_t count,
                                 std::string_view rule) {
    std::vector<double> reals;
    for (const py::object& item : items(name, value, count, rule)) {
        try {
            reals.push_back(finite_real(name, item, rule));
        } catch (const InvalidInput&) {
            refuse(name, value_text(value), rule);
        } catch (const py::type_error&) {
            refuse_type(name, value, rule);
        }
    }
    return reals;
}

std::vector<py::object> items(std::string_view name, py::handle value, std::size_t count,
                              std::string_view rule) {
    if (is_text(value) || !PySequence_Check(value.ptr())) {
        refuse_type(name, value, rule);
    }
    const Py_ssize_t size = PySequence_Size(value.ptr());
    if (size < 0) {
        PyErr_Clear();
        refuse_type(name, value, rule);
    }
    if (static_cast<std::size_t>(size) != count) {
        refuse(name, value_text(value), rule);
    }
    std::vector<py::object> result;
    for (Py_ssize_t j = 0; j < size; ++j) {
        py::object item = owned(PySequence_GetItem(value.ptr(), j));
        if (!item) {
            PyErr_Clear();
            refuse_type(name, value, rule);
        }
        result.push_back(std::move(item));
    }
    return result;
}

std::int32_t planet(std::string_view name, py::handle value) {
    if (const auto text = text_of(value)) {
        return planet_text(name, *text);
    }
    return static_cast<std::int32_t>(
        whole_number(name, value, 1, PlanetTable().count(), rule::planet));
}

std::vector<PlanetPair> planet_range(std::string_view name, py::handle value) {
    const auto [first, last] = two_planets(name, value, '-', rule::planet_range);
    return pairs_in_range(first, last);
}

PlanetPair planet_pair(std::string_view name, py::handle value) {
    const auto [first, second] = two_planets(name, value, ',', rule::planet_pair);
    return PlanetPair{first, second};
}

std::vector<PlanetPair> planet_pairs(std::string_view name, py::handle value) {
    if (is_text(value) || !PySequence_Check(value.ptr())) {
        refuse_type(name, value, rule::planet_pair);
    }
    const Py_ssize_t size = PySequence_Size(value.ptr());
    if (size < 0) {
        PyErr_Clear();
        refuse_type(name, value, rule::planet_pair);
    }
    std::vector<PlanetPair> pairs;
    for (const py::object& pair : items(name, value, static_cast<std::size_t>(size), rule::planet_pair)) {
        pairs.push_back(planet_pair(name, pair));
    }
    return pairs;
}

std::array<std::int32_t, 3> coefficients(std::string_view name, py::handle value) {
    const std::string text = value_text(value);
    std::array<std::int32_t, 3> k{};
    const auto three = items(name, value, 3, rule::coefficients);
    for (std::size_t j = 0; j < 3; ++j) {
        try {
            k[j] = static_cast<std::int32_t>(
                whole_number(name, three[j], -coefficient_limit, coefficient_limit,
                             rule::coefficients));
        } catch (const InvalidInput&) {
            refuse(name, text, rule::coefficients);
        } catch (const py::type_error&) {
            refuse_type(name, value, rule::coefficients);
        }
    }
    if (k[0] < 1 || k[1] == 0 || k[2] == 0) {
        refuse(name, text, rule::coefficients);
    }
    return k;
}

bool flag(std::string_view name, py::handle value) {
    if (!is_flag(value)) {
        refuse_type(name, value, "True or False");
    }
    return PyObject_IsTrue(value.ptr()) == 1;
}

unsigned thread_count(std::string_view name, py::handle value) {
    if (value.is_none()) {
        return 0;
    }
    return static_cast<unsigned>(whole_number(name, value, 1, thread_limit, rule::threads));
}

}  // namespace tbres::python
