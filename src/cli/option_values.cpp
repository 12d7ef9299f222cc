#include "cli/option_values.hpp"

#include <charconv>
#include <cmath>
#include <system_error>

#include "core/parameter_rules.hpp"
#include "core/resonance_search.hpp"
#include "core/value_text.hpp"

namespace tbres::cli {

std::int64_t whole_number(std::string_view option, std::string_view text, std::int64_t low,
                          std::int64_t high, std::string_view rule) {
    const auto value = parse_integer(text);
    if (!value || *value < low || *value > high) {
        refuse(option, text, rule);
    }
    return *value;
}

double finite_real(std::string_view option, std::string_view text, std::string_view rule) {
    const auto value = parse_real(text);
    if (!value) {
        refuse(option, text, rule);
    }
    return *value;
}

std::vector<double> real_list(std::string_view option, std::string_view text, std::size_t count,
                              std::string_view rule) {
    const auto parts = split(text, ',');
    std::vector<double> values;
    for (const std::string_view part : parts) {
        const auto value = parse_real(part);
        if (!value || parts.size() != count) {
            refuse(option, text, rule);
        }
        values.push_back(*value);
    }
    return values;
}

namespace {

// A planet named by `text`, which is part of the option's value `whole`.
std::int32_t planet_in(std::string_view option, std::string_view text, std::string_view whole) {
    const auto number = parse_planet(text);
    if (!number) {
        refuse(option, whole, rule::planet);
    }
    return *number;
}

}  // namespace

std::int32_t planet(std::string_view option, std::string_view text) {
    return planet_in(option, text, text);
}

std::vector<PlanetPair> planet_range(std::string_view option, std::string_view text) {
    const auto parts = split(text, '-');
    if (parts.size() != 2) {
        refuse(option, text, rule::planet_range);
    }
    const std::int32_t first = planet_in(option, parts[0], text);
    const std::int32_t last = planet_in(option, parts[1], text);
    if (first >= last) {
        refuse(option, text, rule::planet_range);
    }
    return pairs_in_range(first, last);
}

PlanetPair planet_pair(std::string_view option, std::string_view text) {
    const auto parts = split(text, ',');
    if (parts.size() != 2) {
        refuse(option, text, rule::planet_pair);
    }
    const PlanetPair pair{planet_in(option, parts[0], text), planet_in(option, parts[1], text)};
    if (pair.first >= pair.second) {
        refuse(option, text, rule::planet_pair);
    }
    return pair;
}

std::vector<std::int32_t> coefficients(std::string_view option, std::string_view text) {
    const auto parts = split(text, ',');
    std::vector<std::int32_t> k;
    for (const std::string_view part : parts) {
        const auto value = parse_integer(part);
        if (parts.size() != 3 || !value || *value < -coefficient_limit ||
            *value > coefficient_limit) {
            refuse(option, text, rule::coefficients);
        }
        k.push_back(static_cast<std::int32_t>(*value));
    }
    if (k[0] < 1 || k[1] == 0 || k[2] == 0) {
        refuse(option, text, rule::coefficients);
    }
    return k;
}

std::string shortest_text(double value) {
    // to_chars keeps the sign of a NaN ("-nan"); a NaN has no sign to show.
    if (std::isnan(value)) {
        return "nan";
    }
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

}  // namespace tbres::cli
