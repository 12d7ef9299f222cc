#pragma once

#include <cstdint>

namespace tbres {

// One resonance k0*n + k1*n1 + k2*n2 = 0 and the test particle's orbit in
// the form the strength's formulas take them: coefficients as reals and
// angles in radians. A two-body resonance k0*n + k1*n1 = 0 has k2 = 0 and
// p2 = 0.
struct StrengthArgs {
    double a;             // the particle's semi-major axis, au
    std::int32_t p1, p2;  // planet numbers 1..8, p1 < p2 (p2 = 0: two-body)
    double k0, k1, k2;    // whole-number coefficients; k2 = 0 only for two-body
    double argper;        // argument of perihelion, radians
    double inc;           // inclination, radians
    double e;             // eccentricity
};

}  // namespace tbres
