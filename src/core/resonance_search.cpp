/*
 * Finds integer combinations k0, k1, k2 whose three-body resonance with a planet pair lies inside
 * a band of semi-major axes, and then thins out the multiples. A search validates its bounds and
 * pairs first, walks the coefficient loops pair by pair, turns each combination into a location
 * and appends the ones that pass to a single result shared by the pairs. Removal of multiples runs
 * last, on the finished list, because it compares entries with one another. Single locations go
 * through the same formula as the search.
 */
#include "core/resonance_search.hpp"

#include <cmath>
#include <string>

#include "core/errors.hpp"
#include "core/floating_point_environment.hpp"
#include "core/multiple_removal.hpp"

namespace tbres {

namespace {

// The double nearest to -2/3.
constexpr double location_exponent = -0.6666666666666666;

// The mean motion n of the particle in the resonance k0*n + k1*n1 + k2*n2 = 0,
// from the planets' mean motions n1 and n2 (units where n = a^-3/2).
double particle_mean_motion(double k0, double k1, double k2, double n1, double n2) {
    double s = k1 * n1;
    // With n1 = 0.5, n2 = 0.25 and coefficients 1, -2, -1, s goes from -1 to -1.25 and the
    // particle's mean motion is 1.25.
    s = k2 * n2 + s;
    return -(s / k0);
}

}  // namespace

std::optional<double> mean_motion_location(double k0, double k1, double k2, double n1, double n2,
                                           double root_mass) {
    const double n = particle_mean_motion(k0, k1, k2, n1, n2);
    // A NaN mean motion is not caught here, since the comparison is false for it; it comes out as
    // a NaN location, which the range tests of the search then reject.
    if (n <= 0.0) {
        return std::nullopt;
    }
    // Inverts n = root_mass * a^-3/2: n = 0.125 about a root mass of 1 gives a location of about
    // 4.
    return std::pow(n / root_mass, location_exponent);
}

std::int64_t coefficient_bound(double max_p) {
    // The negated form also rejects NaN, and the check must precede the cast, which is undefined
    // for a value that does not fit. The limits are open and one beyond the 32-bit range because
    // truncation brings 2147483647.5 back to 2147483647. A result of 0 or less is accepted and
    // leaves the k0 loop with nothing to do.
    if (!(max_p > -2147483649.0 && max_p < 2147483648.0)) {
        throw InvalidInput("max p " + std::to_string(max_p) +
                           " does not lie between -2147483648 and 2147483647");
    }
    return static_cast<std::int64_t>(max_p);
}

SearchResult without_multiples(const SearchResult& found) {
    // The flags run parallel to the resonances, so index j must mean the same entry in both.
    const std::vector<bool> multiple = find_multiples(found.resonances);
    SearchResult result;
    result.dropped = found.dropped;
    for (std::size_t j = 0; j < found.resonances.size(); ++j) {
        if (!multiple[j]) {
            result.resonances.push_back(found.resonances[j]);
        }
    }
    return result;
}

namespace {

// The location (au) of the combination k0, k1, k2 of the planets with mean
// motions n1 and n2 when it is a candidate: its mean motion is positive and
// it passes the four tests, in this order, each written so that a NaN fails
// it: a <= a_max, a >= a_min, p <= max p, q <= max q. Nothing otherwise.
std::optional<double> candidate_location(const SearchBounds& bounds, double k0, double k1,
                                         double k2, double n1, double n2, double root_mass) {
    const double p = k0 + std::abs(k1) + std::abs(k2);
    const double q = std::abs(k0 + k1 + k2);
    const auto location = mean_motion_location(k0, k1, k2, n1, n2, root_mass);
    if (!location) {
        return std::nullopt;
    }
    const double a = *location;
    // The test on p is needed although the loops stop at max p, because they bound each
    // coefficient separately: with max p 8, the combination 4, -4, 1 is reached but its p is 9.
    if (a <= bounds.a_max && a >= bounds.a_min && p <= bounds.max_p && q <= bounds.max_q) {
        return a;
    }
    return std::nullopt;
}

void check_pair(const PlanetPair& pair, const PlanetTable& planets) {
    if (!planets.has_planet(pair.first) || !planets.has_planet(pair.second) ||
        pair.first >= pair.second) {
        throw InvalidInput("planet pair " + std::to_string(pair.first) + "," +
                           std::to_string(pair.second) + " is not two planets " +
                           planets.numbering() + " with the first below the second");
    }
}

// The candidates of one planet pair, appended in loop order. The counters
// are 64-bit so that no 32-bit bound can overflow them.
void enumerate_pair(const SearchBounds& bounds, std::int64_t n_max, const PlanetPair& pair,
                    const PlanetTable& planets, std::optional<std::size_t> limit,
                    const std::function<void()>& poll, SearchResult& found) {
    const double n1 = planets.planet(pair.first).mean_motion;
    const double n2 = planets.planet(pair.second).mean_motion;
    const double root_mass = std::sqrt(planets.central_mass());
    for (std::int64_t k0 = 1; k0 <= n_max; ++k0) {
        // An empty std::function throws when called, so the default argument has to be skipped.
        if (poll) {
            poll();
        }
        for (std::int64_t k1 = -n_max; k1 <= n_max; ++k1) {
            if (k1 == 0) {
                continue;
            }
            for (std::int64_t k2 = -n_max; k2 <= n_max; ++k2) {
                // A zero k2 would be a two-body resonance. Two positive coefficients make n
                // negative for positive planet motions, so skipping them loses no candidate.
                if (k2 == 0 || (k1 > 0 && k2 > 0)) {
                    continue;
                }
                const auto a = candidate_location(bounds, static_cast<double>(k0),
                                                  static_cast<double>(k1),
                                                  static_cast<double>(k2), n1, n2, root_mass);
                if (!a) {
                    continue;
                }
                // The limit counts the whole shared list, not one pair: with a limit of 2 and five
                // candidates, the first two are stored and dropped ends at 3.
                if (limit && found.resonances.size() >= *limit) {
                    ++found.dropped;
                    continue;
                }
                // The narrowing casts lose nothing, as coefficient_bound keeps n_max within 32
                // bits.
                found.resonances.push_back(Resonance{
                    pair.first, pair.second, static_cast<std::int32_t>(k0),
                    static_cast<std::int32_t>(k1), static_cast<std::int32_t>(k2), *a});
            }
        }
    }
}

}  // namespace

std::optional<double> nominal_location(const PlanetTable& planets, const PlanetPair& pair,
                                       std::int32_t k0, std::int32_t k1, std::int32_t k2) {
    const DefaultFloatingPoint environment;
    // Must come before the planet lookups below, which rely on both numbers being in the table.
    check_pair(pair, planets);
    return mean_motion_location(static_cast<double>(k0), static_cast<double>(k1),
                                static_cast<double>(k2), planets.planet(pair.first).mean_motion,
                                planets.planet(pair.second).mean_motion,
                                std::sqrt(planets.central_mass()));
}

std::vector<PlanetPair> pairs_in_range(std::int32_t first, std::int32_t last,
                                       const PlanetTable& planets) {
    std::vector<PlanetPair> pairs;
    // Tested before the planet numbers, so an empty range never throws.
    if (first >= last) {
        return pairs;
    }
    if (!planets.has_planet(first) || !planets.has_planet(last)) {
        throw InvalidInput("planets " + std::to_string(first) + " to " + std::to_string(last) +
                           " are not all planets: they are numbered " + planets.numbering());
    }
    for (std::int32_t p1 = first; p1 <= last; ++p1) {
        for (std::int32_t p2 = p1 + 1; p2 <= last; ++p2) {
            pairs.push_back(PlanetPair{p1, p2});
        }
    }
    return pairs;
}

SearchResult enumerate_candidates(const SearchBounds& bounds, const PlanetTable& planets,
                                  std::optional<std::size_t> candidate_limit,
                                  const std::function<void()>& poll) {
    const DefaultFloatingPoint environment;
    const std::int64_t n_max = coefficient_bound(bounds.max_p);
    // Every pair is checked before any is enumerated, so a bad last pair throws before poll is
    // called or work is spent.
    for (const PlanetPair& pair : bounds.pairs) {
        check_pair(pair, planets);
    }
    SearchResult found;
    for (const PlanetPair& pair : bounds.pairs) {
        enumerate_pair(bounds, n_max, pair, planets, candidate_limit, poll, found);
    }
    return found;
}

SearchResult search_resonances(const SearchBounds& bounds, const PlanetTable& planets,
                               std::optional<std::size_t> candidate_limit,
                               const std::function<void()>& poll) {
    // The limit acts before multiples are removed, so the final list can be shorter than the limit
    // even when candidates were dropped.
    return without_multiples(enumerate_candidates(bounds, planets, candidate_limit, poll));
}

}  // namespace tbres
