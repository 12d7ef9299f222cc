#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "dynamics/orbital_elements.hpp"
#include "core/resonance.hpp"

namespace tbres {

// A planet's mean longitude in a critical angle, with its coefficient.
struct PlanetTerm {
    std::int32_t planet;       // planet number, 1 (Mercury) to 8 (Neptune)
    std::int32_t coefficient;  // of its mean longitude

    friend bool operator==(const PlanetTerm&, const PlanetTerm&) = default;
};

// A combination with whole coefficients of the small body's mean longitude,
// longitude of perihelion and node and the planets' mean longitudes:
//   angle = mean_longitude * lambda + perihelion * varpi + node * Omega
//           + sum over planets of coefficient * lambda_planet.
// Examples:
//   the three-body angle of (k0, k1, k2) with planets p1, p2:
//     {k0, -(k0 + k1 + k2), 0, {{p1, k1}, {p2, k2}}}
//   a Trojan of Jupiter: lambda - lambda_J = {1, 0, 0, {{5, -1}}}
//   a Hilda (3:2 with Jupiter): 3 lambda_J - 2 lambda - varpi = {-2, -1, 0, {{5, 3}}}
struct CriticalAngle {
    std::int32_t mean_longitude = 0;
    std::int32_t perihelion = 0;
    std::int32_t node = 0;
    std::vector<PlanetTerm> planets;

    friend bool operator==(const CriticalAngle&, const CriticalAngle&) = default;
};

// sigma = k0 lambda + k1 lambda1 + k2 lambda2 - (k0 + k1 + k2) varpi; for a
// two-body resonance (is_two_body()) k0 lambda + k1 lambda1 - (k0 + k1) varpi.
CriticalAngle resonance_angle(const Resonance& resonance);

// Throws InvalidInput unless the angle has a non-zero coefficient, names
// each planet (a number 1..max_companions) at most once, and its coefficients sum to 0 (the
// d'Alembert rule: only such a combination is independent of the direction
// that longitudes are measured from, and so can be a resonant argument).
void check_angle(const CriticalAngle& angle);

// An angle whose planets are named by their place in the integrated
// system's list of planets.
struct BoundAngle {
    std::int32_t mean_longitude;
    std::int32_t perihelion;
    std::int32_t node;
    std::vector<std::pair<std::size_t, std::int32_t>> planets;  // (place, coefficient)
};

// Checks the angle (check_angle) and binds it to a system whose planets are
// `system_planets` (numbers, in the system's order); a planet of the angle
// not in the system is an InvalidInput.
BoundAngle bind_angle(const CriticalAngle& angle, std::span<const std::int32_t> system_planets);

// The angle's value, radians in [0, 2 pi), from the body's angles and the
// system's planets' mean longitudes (radians, in the system's order).
double angle_value(const BoundAngle& angle, const OrbitAngles& body,
                   std::span<const double> planet_longitudes);

}  // namespace tbres
