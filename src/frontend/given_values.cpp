#include "frontend/given_values.hpp"

#include <optional>

#include "frontend/option_text.hpp"
#include "frontend/parameter_rules.hpp"
#include "frontend/planet_words.hpp"

namespace tbres::frontend {

namespace {

// The two planets `text` names when split at `separator`, if it names two.
std::optional<std::array<std::int32_t, 2>> two_planets(std::string_view text, char separator,
                                                       const PlanetTable& table) {
    const auto parts = split(text, separator);
    if (parts.size() != 2) {
        return std::nullopt;
    }
    const auto first = parse_planet(parts[0], table);
    const auto second = parse_planet(parts[1], table);
    if (!first || !second) {
        return std::nullopt;
    }
    return std::array{*first, *second};
}

// What a value written with the other separator is told: which separator
// this parameter takes, and which parameter takes the other.
std::string separator_hint(std::string_view text, char separator, std::string_view other_name) {
    if (separator == '-') {
        return " (a range is written with '-'; the one pair " + std::string(text) +
               " is given with " + std::string(other_name) + ")";
    }
    std::string hint = " (a pair is written with ','";
    if (!other_name.empty()) {
        hint += "; every pair of planets from the first to the last is given with " +
                std::string(other_name);
    }
    return hint + ")";
}

}  // namespace

GivenPlanets read_planets_text(std::string_view name, std::string_view text, char separator,
                               std::string_view rule, std::string_view other_name,
                               const PlanetTable& table) {
    const auto parts = split(text, separator);
    if (parts.size() != 2) {
        const char other = separator == '-' ? ',' : '-';
        if (two_planets(text, other, table) && (separator == ',' || !other_name.empty())) {
            refuse(name, text, std::string(rule) + separator_hint(text, separator, other_name));
        }
        refuse(name, text, rule);
    }
    const auto first = parse_planet(parts[0], table);
    const auto second = parse_planet(parts[1], table);
    if (!first || !second) {
        refuse(name, text, planet_rule(table));
    }
    return GivenPlanets{*first, *second, std::string(text)};
}

GivenCoefficients read_coefficients_text(std::string_view name, std::string_view text,
                                         std::string_view rule) {
    GivenCoefficients given;
    const bool ratio = text.find(':') != std::string_view::npos;
    const auto parts = split(text, ratio ? ':' : ',');
    if (parts.size() != 2 && (ratio || parts.size() != 3)) {
        refuse(name, text, rule);
    }
    for (const std::string_view part : parts) {
        const auto k = parse_integer(part);
        if (!k || (ratio && *k < 1)) {
            refuse(name, text, rule);
        }
        given.k.push_back(*k);
    }
    if (ratio) {
        given.k = {given.k[1], -given.k[0]};
        given.ratio = true;
    }
    return given;
}

std::int32_t read_planet_text(std::string_view name, std::string_view text,
                              std::string_view rule, const PlanetTable& table) {
    const auto planet = parse_planet(text, table);
    if (!planet) {
        refuse(name, text, rule);
    }
    return *planet;
}

GivenCompanion read_companion_text(std::string_view name, std::string_view text,
                                   std::string_view rule) {
    const auto parts = split(text, ',');
    const auto a = parts.size() == 3 ? parse_real(parts[1]) : std::nullopt;
    const auto mass = parts.size() == 3 ? parse_real(parts[2]) : std::nullopt;
    if (!a || !mass || parts[0].empty()) {
        refuse(name, text, rule);
    }
    return GivenCompanion{std::string(parts[0]), *a, *mass, std::string(text)};
}

}  // namespace tbres::frontend
