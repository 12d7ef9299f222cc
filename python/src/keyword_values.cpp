#include "keyword_values.hpp"

#include <optional>

#include "core/errors.hpp"
#include "core/planets.hpp"
#include "frontend/option_text.hpp"
#include "frontend/parameter_rules.hpp"
#include "frontend/planet_words.hpp"
#include "python_values.hpp"

namespace tbres::python {

namespace {

using frontend::refuse;

// The items of a value that must be a sequence of `count` of them.
std::vector<py::object> counted_items(std::string_view name, py::handle value, std::size_t count,
                                      std::string_view what, std::string_view rule) {
    auto items = items_of(value);
    if (!items) {
        refuse_type(name, what, value);
    }
    if (items->size() != count) {
        refuse(name, value_text(value), rule);
    }
    return std::move(*items);
}

// One planet of a pair or range given as items: a number of the table or a
// name; a refusal quotes the whole value.
std::int32_t planet_item(std::string_view name, py::handle item, py::handle whole,
                         const PlanetTable& table) {
    std::optional<std::int32_t> number;
    if (const auto text = text_of(item)) {
        number = frontend::parse_planet(*text, table);
    } else if (is_flag(item) || !PyIndex_Check(item.ptr())) {
        refuse_type(name,
                    "planets, each a number 1 to " + std::to_string(table.count()) + " or a name",
                    item);
    } else {
        int overflow = 0;
        const py::object index = py::reinterpret_steal<py::object>(PyNumber_Index(item.ptr()));
        const long long value = index ? PyLong_AsLongLongAndOverflow(index.ptr(), &overflow) : 0;
        PyErr_Clear();
        if (index && overflow == 0 && table.has_planet(value)) {
            number = static_cast<std::int32_t>(value);
        }
    }
    if (!number) {
        refuse(name, value_text(whole), frontend::planet_rule(table));
    }
    return *number;
}

frontend::GivenPlanets two_planets(std::string_view name, py::handle value, char separator,
                                   std::string_view rule, std::string_view other,
                                   const PlanetTable& table) {
    if (const auto text = text_of(value)) {
        return frontend::read_planets_text(name, *text, separator, rule, other, table);
    }
    const std::string what = separator == '-' ? "a range (first, last) or 'FIRST-LAST'"
                                              : "a pair (p1, p2) or 'P1,P2'";
    const auto both = counted_items(name, value, 2, what, rule);
    return frontend::GivenPlanets{planet_item(name, both[0], value, table),
                                  planet_item(name, both[1], value, table), value_text(value)};
}

// The reals of a sequence of `count`; a refusal of an item quotes the whole.
std::vector<double> counted_reals(std::string_view name, py::handle value, std::size_t count,
                                  std::string_view what, std::string_view rule) {
    std::vector<double> reals;
    for (const py::object& item : counted_items(name, value, count, what, rule)) {
        if (is_flag(item) || is_text(item) || !PyNumber_Check(item.ptr())) {
            refuse_type(name, what, item);
        }
        try {
            reals.push_back(finite_real(name, item, rule));
        } catch (const InvalidInput&) {
            refuse(name, value_text(value), rule);
        }
    }
    return reals;
}

// Whether a value given for pair= is a list of pairs rather than one pair:
// a sequence whose items are pairs themselves (sequences, or text with a
// separator).
bool is_list_of_pairs(py::handle value) {
    const auto items = items_of(value);
    if (!items || items->empty()) {
        return items.has_value();
    }
    for (const py::object& item : *items) {
        const auto text = text_of(item);
        const bool pair = text ? text->find_first_of(",-") != std::string::npos
                               : items_of(item).has_value();
        if (!pair) {
            return false;
        }
    }
    return true;
}

// What json.dumps writes for a value of a description that is not JSON's
// own: a numpy scalar as the Python number it holds (float32 included), any
// other mapping as a dict and any other sequence as a list, as the numbers
// and lists of every other keyword are taken.
py::object json_value(const py::object& value) {
    if (py::isinstance(value, py::module_::import("numpy").attr("generic"))) {
        return value.attr("item")();
    }
    if (py::isinstance(value, py::module_::import("collections.abc").attr("Mapping"))) {
        return py::dict(value);
    }
    if (const auto items = items_of(value)) {
        return py::list(py::cast(*items));
    }
    throw py::type_error("system: a description holds numbers, texts, lists and dicts, not " +
                         type_name(value));
}

}  // namespace

py::object KeywordValues::value(std::string_view keyword) const {
    return keywords_[py::str(std::string(keyword))];
}

bool KeywordValues::has(std::string_view keyword) const {
    const py::str key{std::string(keyword)};
    return keywords_.contains(key) && !keywords_[key].is_none();
}

std::string KeywordValues::quoted(std::string_view keyword) const {
    return has(keyword) ? value_text(value(keyword)) : "None";
}

std::int64_t KeywordValues::whole(std::string_view keyword, std::int64_t low, std::int64_t high,
                                  std::string_view rule) const {
    return whole_number(keyword, value(keyword), low, high, rule);
}

double KeywordValues::real(std::string_view keyword, std::string_view rule) const {
    return finite_real(keyword, value(keyword), rule);
}

std::vector<double> KeywordValues::reals(std::string_view keyword, std::size_t count,
                                         std::string_view rule) const {
    return counted_reals(keyword, value(keyword), count, std::to_string(count) + " real numbers",
                         rule);
}

bool KeywordValues::flag(std::string_view keyword) const {
    const py::object given = value(keyword);
    if (!is_flag(given)) {
        refuse_type(keyword, "True or False", given);
    }
    return PyObject_IsTrue(given.ptr()) == 1;
}

std::string KeywordValues::word(std::string_view keyword, std::string_view rule) const {
    const py::object given = value(keyword);
    const auto text = text_of(given);
    if (!text) {
        refuse_type(keyword, "a str: " + std::string(rule), given);
    }
    return *text;
}

bool KeywordValues::holds_text(std::string_view keyword) const {
    return text_of(value(keyword)).has_value();
}

std::string KeywordValues::text(std::string_view keyword) const {
    const py::object given = value(keyword);
    const auto text = text_of(given);
    if (!text) {
        refuse_type(keyword, "a str", given);
    }
    return *text;
}

std::vector<frontend::GivenPlanets> KeywordValues::planets(std::string_view keyword,
                                                           char separator, std::string_view rule,
                                                           std::string_view other,
                                                           const PlanetTable& table) const {
    const py::object given = value(keyword);
    std::vector<frontend::GivenPlanets> planets;
    if (separator == ',' && is_list_of_pairs(given)) {
        const std::vector<py::object> pairs = *items_of(given);
        for (const py::object& pair : pairs) {
            planets.push_back(two_planets(keyword, pair, separator, rule, other, table));
        }
        return planets;
    }
    planets.push_back(two_planets(keyword, given, separator, rule, other, table));
    return planets;
}

frontend::GivenSystem KeywordValues::system(std::string_view keyword) const {
    const py::object given = value(keyword);
    if (py::isinstance(given, py::module_::import("collections.abc").attr("Mapping"))) {
        const py::object json = py::module_::import("json");
        return frontend::GivenSystem{
            py::str(json.attr("dumps")(given, py::arg("default") = py::cpp_function(json_value))),
            true};
    }
    if (!is_text(given) && py::hasattr(given, "__fspath__")) {
        return frontend::GivenSystem{py::str(py::module_::import("os").attr("fspath")(given)),
                                     false};
    }
    const auto text = text_of(given);
    if (!text) {
        refuse_type(keyword, "a built-in system's name, a path or a dict", given);
    }
    return frontend::GivenSystem{*text, false};
}

std::vector<frontend::GivenCompanion> KeywordValues::companions(std::string_view keyword,
                                                                std::string_view rule) const {
    const py::object given = value(keyword);
    const auto items = items_of(given);
    // One companion (name, a, mass), or a list of them.
    const bool one = items && items->size() == 3 && text_of((*items)[0]).has_value() &&
                     !is_text((*items)[1]);
    const std::vector<py::object> list = one || !items ? std::vector<py::object>{given} : *items;
    std::vector<frontend::GivenCompanion> companions;
    for (const py::object& item : list) {
        if (const auto text = text_of(item)) {
            companions.push_back(frontend::read_companion_text(keyword, *text, rule));
            continue;
        }
        const std::string what = "(name, a, mass) or a list of them";
        const auto fields = counted_items(keyword, item, 3, what, rule);
        const auto name = text_of(fields[0]);
        if (!name || name->empty() || is_text(fields[1]) || is_text(fields[2])) {
            refuse(keyword, value_text(item), rule);
        }
        companions.push_back(frontend::GivenCompanion{*name, finite_real(keyword, fields[1], rule),
                                                      finite_real(keyword, fields[2], rule),
                                                      value_text(item)});
    }
    return companions;
}

std::array<std::int64_t, 3> KeywordValues::three_whole(std::string_view keyword,
                                                       std::string_view rule) const {
    const py::object given = value(keyword);
    const auto items = counted_items(keyword, given, 3, "three whole numbers", rule);
    std::array<std::int64_t, 3> numbers{};
    for (std::size_t j = 0; j < 3; ++j) {
        if (is_flag(items[j]) || !PyIndex_Check(items[j].ptr())) {
            refuse_type(keyword, "three whole numbers", items[j]);
        }
        try {
            numbers[j] = whole_number(keyword, items[j], INT64_MIN, INT64_MAX, rule);
        } catch (const InvalidInput&) {
            refuse(keyword, value_text(given), rule);
        }
    }
    return numbers;
}

frontend::GivenCoefficients KeywordValues::coefficients(std::string_view keyword,
                                                        std::string_view rule) const {
    const py::object given = value(keyword);
    const std::string what = "two or three whole numbers, or 'A:B'";
    // Text is the ratio A:B only; whole numbers are given as numbers.
    if (const auto text = text_of(given)) {
        if (text->find(':') == std::string::npos) {
            refuse_type(keyword, what, given);
        }
        return frontend::read_coefficients_text(keyword, *text, rule);
    }
    const auto items = items_of(given);
    if (!items) {
        refuse_type(keyword, what, given);
    }
    if (items->size() != 2 && items->size() != 3) {
        refuse(keyword, value_text(given), rule);
    }
    frontend::GivenCoefficients coefficients;
    for (const py::object& item : *items) {
        if (is_flag(item) || !PyIndex_Check(item.ptr())) {
            refuse_type(keyword, what, item);
        }
        try {
            coefficients.k.push_back(whole_number(keyword, item, INT64_MIN, INT64_MAX, rule));
        } catch (const InvalidInput&) {
            refuse(keyword, value_text(given), rule);
        }
    }
    return coefficients;
}

std::int32_t KeywordValues::one_planet(std::string_view keyword, std::string_view rule,
                                       const PlanetTable& table) const {
    const py::object given = value(keyword);
    if (const auto text = text_of(given)) {
        return frontend::read_planet_text(keyword, *text, rule, table);
    }
    if (items_of(given)) {
        refuse(keyword, value_text(given), rule);
    }
    return planet_item(keyword, given, given, table);
}

frontend::GivenAxis KeywordValues::axis(std::string_view keyword, std::string_view rule) const {
    const py::object given = value(keyword);
    const std::string what = "a real number or a (start, stop, step) tuple";
    if (!items_of(given)) {
        if (is_flag(given) || is_text(given) || !PyNumber_Check(given.ptr())) {
            refuse_type(keyword, what, given);
        }
        const double single = finite_real(keyword, given, rule);
        return frontend::GivenAxis{single, single, 0.0, true};
    }
    const std::vector<double> values = counted_reals(keyword, given, 3, what, rule);
    return frontend::GivenAxis{values[0], values[1], values[2], false};
}

}  // namespace tbres::python
