#pragma once

#include <cmath>
#include <cstdint>
#include <ostream>

#include "strength/resonance_args.hpp"
#include "survey/planet_table.hpp"

namespace tbres::testing {

// The driver's degree-to-radian factor.
inline double degree() { return std::atan(1.0) * 8.0 * 0.5 / 180.0; }

// The nominal location of k0*n + k1*n1 + k2*n2 = 0, as the search computes it.
inline double resonance_location(const PlanetTable& planets, std::int32_t p1, std::int32_t p2,
                                 double k0, double k1, double k2) {
    double s = k1 * planets.xnpla[static_cast<std::size_t>(p1)];
    s = k2 * planets.xnpla[static_cast<std::size_t>(p2)] + s;
    const double n = -(s / k0);
    return std::pow(n, -0.6666666666666666);
}

// A resonance at its nominal location, angles given in degrees.
struct ResonanceCase {
    const char* name;
    std::int32_t p1, p2;
    double k0, k1, k2;
    double e, inc_deg, argper_deg;

    ResonanceArgs args(const PlanetTable& planets) const {
        return ResonanceArgs{1,  resonance_location(planets, p1, p2, k0, k1, k2),
                             p1, p2, k0, k1, k2, argper_deg * degree(), inc_deg * degree(), e};
    }
};

// Test names and failure messages show the case by its name.
inline void PrintTo(const ResonanceCase& c, std::ostream* os) { *os << c.name; }

}  // namespace tbres::testing
