#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/planets.hpp"
#include "core/resonance.hpp"

namespace tbres {

// The bounds of a search.
struct SearchBounds {
    double max_p;                    // largest p = |k0| + |k1| + |k2|; the coefficient
                                     // loops run to max_p truncated toward zero
    double max_q;                    // largest order q = |k0 + k1 + k2|
    std::vector<PlanetPair> pairs;   // the planet pairs searched, in this order
    double a_min;                    // au
    double a_max;                    // au
};

// The nominal location (au) of k0*n + k1*n1 + k2*n2 = 0 with the pair's
// planets, as the search computes it: n = -(k1 n1 + k2 n2) / k0 in units
// where a massless body about one solar mass has n = a^-3/2, and about the
// table's central mass M, n = sqrt(M) a^-3/2, so a = (n / sqrt(M))^-0.6666666666666666
// (for the Sun, M = 1, n^-0.6666666666666666 to the bit). Nothing when n is
// not positive (k1 and k2 both positive, say): no body has that mean motion.
//   Jupiter-Saturn (1, -2, -1) -> ~2.89936;  (1, 2, 3) -> nothing.
std::optional<double> nominal_location(const PlanetTable& planets, const PlanetPair& pair,
                                       std::int32_t k0, std::int32_t k1, std::int32_t k2);

// The semi-major axis (au) of a massless body in k0*n + k1*n1 + k2*n2 = 0
// with planets of mean motions n1 and n2 (the tables' units) about a
// central mass whose square root is root_mass: n = -(k1 n1 + k2 n2) / k0 and
// a = (n / root_mass)^-0.6666666666666666. Nothing when n is not positive.
// With k2 = 0 it is the two-body resonance k0*n + k1*n1 = 0, whatever n2.
std::optional<double> mean_motion_location(double k0, double k1, double k2, double n1, double n2,
                                           double root_mass);

// max_p truncated toward zero, the bound of a search's coefficient loops.
// Throws InvalidInput unless it fits 32 bits (-2^31 - 1 < max_p < 2^31).
std::int64_t coefficient_bound(double max_p);

// Every pair P1 < P2 with first <= P1 and P2 <= last, P1 then P2 ascending:
//   (5, 6) -> {5,6};  (2, 4) -> {2,3}, {2,4}, {3,4};  (6, 5) or (5, 5) -> none.
// A range that holds a pair must lie in 1..count() of the table (else
// InvalidInput); an empty range gives no pair whatever its numbers.
std::vector<PlanetPair> pairs_in_range(std::int32_t first, std::int32_t last,
                                       const PlanetTable& planets);

// Resonances in the order found, and how many candidates were dropped
// because the list had reached its limit.
struct SearchResult {
    std::vector<Resonance> resonances;
    std::int64_t dropped = 0;
};

// The enumeration. For each planet pair in order, k0 = 1..N, k1 = -N..N and
// k2 = -N..N (N = max_p truncated toward zero), k1 and k2 not zero and not
// both positive, the particle's mean motion n = -(k1 n1 + k2 n2) / k0; a
// combination with n > 0 is a candidate at its nominal location a when
// a <= a_max, a >= a_min, p <= max_p and q <= max_q (each test fails for a
// NaN). With a candidate_limit, candidates beyond it are counted as dropped
// and the enumeration goes on. poll, when given, is called once for every
// planet pair and k0 (a few milliseconds of work at most); an exception it
// throws ends the search.
// Throws InvalidInput when max_p truncated does not fit 32 bits, or a pair
// is not two planets of the table with first < second.
SearchResult enumerate_candidates(const SearchBounds& bounds, const PlanetTable& planets,
                                  std::optional<std::size_t> candidate_limit = std::nullopt,
                                  const std::function<void()>& poll = {});

// The resonances found less their multiples (find_multiples: an entry
// within 1e-6 au of another of the same planets with a smaller |k0|), in
// the order found, with the count dropped kept.
SearchResult without_multiples(const SearchResult& found);

// The search for every three-body resonance within the bounds: enumeration,
// removal of multiples (find_multiples) and the kept entries in the order
// found, so by planet pair, then k0, k1 and k2 ascending.
// Example: max p 8, max q 4, pair (5, 6), a in [2.8, 3.0] finds
//   (1,-2,-1) a ~2.90, (2,-5,1) a ~2.99, (2,-4,-2) at the same double as the
//   first -> a multiple, so (1,-2,-1) and (2,-5,1) are kept.
SearchResult search_resonances(const SearchBounds& bounds, const PlanetTable& planets,
                               std::optional<std::size_t> candidate_limit = std::nullopt,
                               const std::function<void()>& poll = {});

}  // namespace tbres
