#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace tbres {

// The bounds of what a strength computation accepts, beyond which the
// method's loops or its arithmetic fail. strength_args() refuses anything
// outside them; front ends check them first, in their own words.

// The largest |k0|, |k1| and |k2| of a strength: its cost grows as |k2|
// (|k2| = 1000 takes 10 to 20 s on one thread), and the passes that
// bring its longitudes into one turn grow with every |k|.
inline constexpr std::int64_t coefficient_limit = 1000;

// The largest semi-major axis (au) of a strength: the method divides by the
// cubes of the distances between the bodies, which overflow beyond about
// 2.8e102 au.
inline constexpr double semi_major_axis_limit = 1e100;

// The smallest semi-major axis (au) of a companion. Its mean motion comes
// from a^3, and the strength divides by the cubes of distances of the
// companions' order, which fall below the smallest normal double (about
// 2.2e-308) under about 3e-103 au. With semi_major_axis_limit above, a
// companion's a lies from 1e-100 to 1e100 au, the two bounds alike.
inline constexpr double companion_a_floor = 1e-100;

// The largest inclination, degrees: a larger one is an orbit of another
// node and argument of perihelion, which the rows would not show.
inline constexpr double inclination_limit = 180.0;

// k0 at least 1, k1 and k2 not 0, none beyond coefficient_limit in size.
inline bool coefficients_in_bounds(std::int64_t k0, std::int64_t k1, std::int64_t k2) {
    const auto within = [](std::int64_t k) {
        return k >= -coefficient_limit && k <= coefficient_limit;
    };
    return k0 >= 1 && k1 != 0 && k2 != 0 && within(k0) && within(k1) && within(k2);
}

// The same for a two-body resonance k0*n + k1*n1 = 0: k0 at least 1, k1 not
// 0, neither beyond coefficient_limit in size.
inline bool two_body_coefficients_in_bounds(std::int64_t k0, std::int64_t k1) {
    return k0 >= 1 && k0 <= coefficient_limit && k1 != 0 && k1 >= -coefficient_limit &&
           k1 <= coefficient_limit;
}

// Above 0 and at most semi_major_axis_limit (so finite).
inline bool semi_major_axis_in_bounds(double a) { return a > 0.0 && a <= semi_major_axis_limit; }

// In [0, 1): a bound elliptic orbit.
inline bool eccentricity_in_bounds(double e) { return e >= 0.0 && e < 1.0; }

}  // namespace tbres
