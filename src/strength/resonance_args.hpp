#pragma once

#include <cstdint>

namespace tbres {

// One resonance k0*n + k1*n1 + k2*n2 = 0 and the test particle's orbit, as
// the driver hands them to the strength computation.
struct ResonanceArgs {
    std::int32_t m;       // running number of the kept resonance (not used by the computation)
    double a;             // the particle's semi-major axis: the resonance location, au
    std::int32_t p1, p2;  // planet slots 1..8 of the planet table, p1 < p2
    double k0, k1, k2;    // whole-number coefficients; k2 is never 0
    double argper;        // argument of perihelion, radians
    double inc;           // inclination, radians
    double e;             // eccentricity
};

}  // namespace tbres
