#pragma once

#include <cstdint>
#include <cstdlib>

namespace tbres {

// Two planets taking part in a resonance, by number, first < second.
struct PlanetPair {
    std::int32_t first;
    std::int32_t second;

    friend bool operator==(const PlanetPair&, const PlanetPair&) = default;
};

// The three-body mean-motion resonance k0*n + k1*n1 + k2*n2 = 0 between a
// small body (mean motion n) and planets p1 < p2 (mean motions n1, n2),
// with k0 >= 1, k1 != 0, k2 != 0, and its nominal location: the semi-major
// axis (au) of a massless body whose mean motion satisfies it exactly.
// A two-body resonance k0*n + k1*n1 = 0 with the one planet p1 is the same
// record with k2 = 0 and p2 = 0 (is_two_body()).
struct Resonance {
    std::int32_t p1;
    std::int32_t p2;
    std::int32_t k0;
    std::int32_t k1;
    std::int32_t k2;
    double location;

    friend bool operator==(const Resonance&, const Resonance&) = default;
};

// Whether the record is a two-body resonance: k2 = 0 and p2 = 0.
inline bool is_two_body(const Resonance& r) { return r.k2 == 0 && r.p2 == 0; }

// p = |k0| + |k1| + |k2|.
inline std::int64_t coefficient_sum(const Resonance& r) {
    return std::llabs(r.k0) + std::llabs(r.k1) + std::llabs(r.k2);
}

// The order q = |k0 + k1 + k2|.
inline std::int64_t order(const Resonance& r) {
    return std::llabs(std::int64_t{r.k0} + r.k1 + r.k2);
}

}  // namespace tbres
