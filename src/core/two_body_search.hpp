#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/planets.hpp"
#include "core/resonance.hpp"
#include "core/resonance_search.hpp"

namespace tbres {

// The bounds of a search of two-body resonances.
struct TwoBodyBounds {
    double max_p;                       // largest p = |k0| + |k1|; the loops run to max_p
                                        // truncated toward zero
    double max_q;                       // largest order q = |k0 + k1|
    std::vector<std::int32_t> planets;  // the planets searched, in this order
    double a_min;                       // au
    double a_max;                       // au
};

// The planets of `pairs`, each once, in ascending order:
//   {5,6}, {5,7}, {6,7} -> 5, 6, 7.
std::vector<std::int32_t> planets_of_pairs(const std::vector<PlanetPair>& pairs);

// The same bounds as `bounds` for the two-body resonances with the planets
// of its pairs.
TwoBodyBounds two_body_bounds(const SearchBounds& bounds);

// The nominal location (au) of k0*n + k1*n1 = 0 with planet `planet` of the
// table: n = -(k1 n1) / k0 and a = (n / sqrt(M))^-0.6666666666666666 as
// nominal_location() computes it (Kepler's third law about the central mass
// M, the planet's mean motion n1 from the table). Nothing when n is not
// positive (k1 > 0): no body has that mean motion.
//   Jupiter (2, -3) -> ~3.9700 (the 3:2);  (1, -1) -> Jupiter's own a;
//   (1, 2) -> nothing.
// Throws InvalidInput for a planet that is not one of the table's.
std::optional<double> two_body_location(const PlanetTable& planets, std::int32_t planet,
                                        std::int32_t k0, std::int32_t k1);

// The enumeration. For each planet in order, k0 = 1..N and k1 = -N..-1
// (N = max_p truncated toward zero; k1 > 0 gives no mean motion); a
// combination is a candidate at its nominal location a when a <= a_max,
// a >= a_min, p <= max_p and q <= max_q (each test fails for a NaN). The
// candidates are records with p2 = 0 and k2 = 0 (is_two_body()).
// Throws InvalidInput when max_p truncated does not fit 32 bits or a planet
// is not one of the table's.
SearchResult enumerate_two_body(const TwoBodyBounds& bounds, const PlanetTable& planets);

// Every two-body resonance within the bounds: the enumeration less its
// multiples (find_multiples: (2, -2) lies where (1, -1) does), by planet,
// then k0 and k1 ascending.
// Example: max p 7, max q 3, Jupiter, a in [2.0, 4.0] finds, in this order,
//   (1, -4) the 4:1 at 2.06, (1, -3) the 3:1 at 2.50, (1, -2) the 2:1 at
//   3.28, (2, -5) the 5:2 at 2.82 and (2, -3) the 3:2 at 3.97; (2, -4) is a
//   multiple of (1, -2).
SearchResult search_two_body(const TwoBodyBounds& bounds, const PlanetTable& planets);

}  // namespace tbres
