#include "core/system_description.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "core/constants.hpp"
#include "core/parameter_bounds.hpp"
#include "core/value_text.hpp"

namespace tbres {

namespace {

bool positive(double x) { return std::isfinite(x) && x > 0.0; }

bool same_letters(const std::string& x, const std::string& y) {
    return std::equal(x.begin(), x.end(), y.begin(), y.end(), [](char c, char d) {
        return std::tolower(static_cast<unsigned char>(c)) ==
               std::tolower(static_cast<unsigned char>(d));
    });
}

bool printable(char c) {
    return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7f;
}

// Whether the whole text reads as a finite number ("5", "1e3", "+2.5"),
// which a companion's number could be taken for.
bool reads_as_number(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

// What is wrong with a companion's name, or nothing.
std::optional<std::string> name_problem(const std::string& name) {
    if (name.empty() || name.size() > max_name_length) {
        return "must have 1 to " + std::to_string(max_name_length) + " characters";
    }
    if (!std::all_of(name.begin(), name.end(), printable)) {
        return "may hold only printable ASCII characters";
    }
    if (name.front() == ' ' || name.back() == ' ') {
        return "must not begin or end with a space";
    }
    if (reads_as_number(name)) {
        return "must not be a number: companions are chosen by number or by name";
    }
    return std::nullopt;
}

// The shortest text that reads back as `a`, with its unit: "5.2 au".
std::string au_text(double a) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, a).ptr;
    return std::string(text, end) + " au";
}

// The rule of companion_a_floor and semi_major_axis_limit.
std::string companion_a_rule() {
    static_assert(companion_a_floor == 1e-100 && semi_major_axis_limit == 1e100);
    return "must be a number from 1e-100 to 1e100 au (beyond, the cubes of the distances "
           "underflow or overflow)";
}

std::optional<SystemFault> companion_fault(const SystemDescription& s, std::size_t j) {
    const Companion& c = s.companions[j];
    if (!(c.a >= companion_a_floor && c.a <= semi_major_axis_limit)) {
        return SystemFault{j, "a", companion_a_rule()};
    }
    if (!positive(c.mass)) {
        return SystemFault{j, "mass", "must be a finite number above 0"};
    }
    if (!(c.mass / (sun_gm / jupiter_gm) < s.central.mass)) {
        return SystemFault{j, "mass", "must be below the central body's mass"};
    }
    if (const auto problem = name_problem(c.name)) {
        return SystemFault{j, "name", *problem};
    }
    for (std::size_t i = 0; i < j; ++i) {
        const Companion& earlier = s.companions[i];
        if (earlier.a == c.a) {
            return SystemFault{j, "a",
                               "must differ from every other companion's a ('" + earlier.name +
                                   "' has " + au_text(earlier.a) + ")"};
        }
        if (same_letters(earlier.name, c.name)) {
            return SystemFault{j, "name",
                               "must differ from every other companion's name in any letter "
                               "case ('" +
                                   earlier.name + "' is one)"};
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<SystemFault> find_system_fault(const SystemDescription& s) {
    if (!positive(s.central.mass)) {
        return SystemFault{std::nullopt, "central mass", "must be a finite number above 0"};
    }
    const std::size_t count = s.companions.size();
    if (count < 2 || count > max_companions) {
        return SystemFault{std::nullopt, "companions",
                           "must number 2 to " + std::to_string(max_companions) + ", not " +
                               std::to_string(count)};
    }
    for (std::size_t j = 0; j < count; ++j) {
        if (auto fault = companion_fault(s, j)) {
            return fault;
        }
    }
    return std::nullopt;
}

std::string fault_text(const SystemDescription& s, const SystemFault& fault) {
    std::string where = "system '" + s.name + "': ";
    if (fault.companion) {
        where += "companion '" + s.companions[*fault.companion].name + "': ";
    }
    return where + fault.field + " " + fault.rule;
}

}  // namespace tbres
