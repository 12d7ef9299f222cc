/*
 * Lists the resonances of a small body with single planets by trying integer pairs (k0, k1) and
 * keeping those whose nominal location, p and q lie within the bounds. enumerate_two_body() checks
 * the planets and runs enumerate_planet() for each, all appending to one result; search_two_body()
 * then removes the multiples. Locations come from the same formula as the three-body search,
 * through location_of().
 */
#include "core/two_body_search.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/errors.hpp"
#include "core/floating_point_environment.hpp"

namespace tbres {

namespace {

// The location of k0*n + k1*n1 = 0 as the three-body search locates one.
std::optional<double> location_of(double k0, double k1, double n1, double root_mass) {
    // A zero coefficient and a zero mean motion make the second planet's term vanish.
    return mean_motion_location(k0, k1, 0.0, n1, 0.0, root_mass);
}

void check_planet(std::int32_t planet, const PlanetTable& planets) {
    if (!planets.has_planet(planet)) {
        throw InvalidInput("planet " + std::to_string(planet) + " is not a planet " +
                           planets.numbering());
    }
}

void enumerate_planet(const TwoBodyBounds& bounds, std::int64_t n_max, std::int32_t planet,
                      const PlanetTable& planets, SearchResult& found) {
    const double n1 = planets.planet(planet).mean_motion;
    const double root_mass = std::sqrt(planets.central_mass());
    for (std::int64_t k0 = 1; k0 <= n_max; ++k0) {
        // k0 is positive and k1 negative throughout, so k0 - k1 below equals |k0| + |k1|: (2, -3)
        // has p = 5 and q = 1.
        for (std::int64_t k1 = -n_max; k1 <= -1; ++k1) {
            const double p = static_cast<double>(k0 - k1);
            const double q = std::abs(static_cast<double>(k0 + k1));
            const auto a =
                location_of(static_cast<double>(k0), static_cast<double>(k1), n1, root_mass);
            // The loops bound each coefficient by N, not their sum, so p still needs its test:
            // with max p 7 they reach (5, -5), whose p is 10. The negated form also skips NaN
            // values.
            if (!a || !(*a <= bounds.a_max && *a >= bounds.a_min && p <= bounds.max_p &&
                        q <= bounds.max_q)) {
                continue;
            }
            found.resonances.push_back(Resonance{planet, 0, static_cast<std::int32_t>(k0),
                                                 static_cast<std::int32_t>(k1), 0, *a});
        }
    }
}

}  // namespace

std::vector<std::int32_t> planets_of_pairs(const std::vector<PlanetPair>& pairs) {
    std::vector<std::int32_t> planets;
    for (const PlanetPair& pair : pairs) {
        planets.push_back(pair.first);
        planets.push_back(pair.second);
    }
    // std::unique removes only adjacent duplicates, so the sort has to come first.
    std::sort(planets.begin(), planets.end());
    planets.erase(std::unique(planets.begin(), planets.end()), planets.end());
    return planets;
}

TwoBodyBounds two_body_bounds(const SearchBounds& bounds) {
    // The values are matched by position, so their order must follow the fields of TwoBodyBounds.
    return TwoBodyBounds{bounds.max_p, bounds.max_q, planets_of_pairs(bounds.pairs), bounds.a_min,
                         bounds.a_max};
}

std::optional<double> two_body_location(const PlanetTable& planets, std::int32_t planet,
                                        std::int32_t k0, std::int32_t k1) {
    const DefaultFloatingPoint environment;
    check_planet(planet, planets);
    return location_of(static_cast<double>(k0), static_cast<double>(k1),
                       planets.planet(planet).mean_motion, std::sqrt(planets.central_mass()));
}

SearchResult enumerate_two_body(const TwoBodyBounds& bounds, const PlanetTable& planets) {
    const DefaultFloatingPoint environment;
    const std::int64_t n_max = coefficient_bound(bounds.max_p);
    // Every planet is checked before any is searched, so a bad number throws before the
    // enumeration starts.
    for (const std::int32_t planet : bounds.planets) {
        check_planet(planet, planets);
    }
    SearchResult found;
    for (const std::int32_t planet : bounds.planets) {
        enumerate_planet(bounds, n_max, planet, planets, found);
    }
    return found;
}

SearchResult search_two_body(const TwoBodyBounds& bounds, const PlanetTable& planets) {
    // Multiples can only be dropped from the finished list, since enumerate_planet() judges each
    // pair by itself and lists (2, -2) beside (1, -1) when both are within the bounds.
    return without_multiples(enumerate_two_body(bounds, planets));
}

}  // namespace tbres
