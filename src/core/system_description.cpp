#include "core/system_description.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "core/constants.hpp"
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

bool name_character(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '_' || c == '.' ||
           c == '\'' || c == '/';
}

// What is wrong with a companion's name, or nothing.
std::optional<std::string> name_problem(const std::string& name) {
    if (name.empty() || name.size() > max_name_length) {
        return "must have 1 to " + std::to_string(max_name_length) + " characters";
    }
    if (!std::all_of(name.begin(), name.end(), name_character)) {
        return "may hold only letters, digits, spaces, '_', '.', '\\'' and '/'";
    }
    if (name.front() == ' ' || name.back() == ' ') {
        return "must not begin or end with a space";
    }
    if (std::all_of(name.begin(), name.end(),
                    [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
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

std::optional<SystemFault> companion_fault(const SystemDescription& s, std::size_t j) {
    const Companion& c = s.companions[j];
    if (!positive(c.a)) {
        return SystemFault{j, "a", "must be a finite number above 0"};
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
