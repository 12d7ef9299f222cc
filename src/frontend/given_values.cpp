#include "frontend/given_values.hpp"

#include <array>
#include <optional>
#include <vector>

#include "frontend/option_text.hpp"
#include "frontend/parameter_rules.hpp"
#include "frontend/planet_words.hpp"

namespace tbres::frontend {

namespace {

// The two planets `text` names when split at one of its `separator`s: each
// split that leaves a planet of the table on both sides (a companion's name
// may hold the separator, as "TOI-178 b" does).
std::vector<std::array<std::int32_t, 2>> planet_splits(std::string_view text, char separator,
                                                       const PlanetTable& table) {
    std::vector<std::array<std::int32_t, 2>> found;
    for (std::size_t at = text.find(separator); at != std::string_view::npos;
         at = text.find(separator, at + 1)) {
        const auto first = parse_planet(text.substr(0, at), table);
        const auto second = parse_planet(text.substr(at + 1), table);
        if (first && second) {
            found.push_back({*first, *second});
        }
    }
    return found;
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
    const auto splits = planet_splits(text, separator, table);
    if (splits.size() == 1) {
        return GivenPlanets{splits[0][0], splits[0][1], std::string(text)};
    }
    if (splits.size() > 1) {
        refuse(name, text,
               std::string(rule) + " (the names hold '" + separator +
                   "', so that it names two planets in more than one way: give their numbers)");
    }
    const char other = separator == '-' ? ',' : '-';
    if (planet_splits(text, other, table).size() == 1 &&
        (separator == ',' || !other_name.empty())) {
        refuse(name, text, std::string(rule) + separator_hint(text, separator, other_name));
    }
    refuse(name, text, split(text, separator).size() == 2 ? planet_rule(table) : std::string(rule));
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
    // The name may hold commas: a and the mass are the last two fields.
    const std::size_t mass_at = text.rfind(',');
    const std::size_t a_at = mass_at == 0 || mass_at == std::string_view::npos
                                 ? std::string_view::npos
                                 : text.rfind(',', mass_at - 1);
    if (a_at == std::string_view::npos || a_at == 0) {
        refuse(name, text, rule);
    }
    const auto a = parse_real(text.substr(a_at + 1, mass_at - a_at - 1));
    const auto mass = parse_real(text.substr(mass_at + 1));
    if (!a || !mass) {
        refuse(name, text, rule);
    }
    return GivenCompanion{std::string(text.substr(0, a_at)), *a, *mass, std::string(text)};
}

}  // namespace tbres::frontend
