#include "dynamics/nbody_units.hpp"

#include <cmath>

#include "core/constants.hpp"

namespace tbres {

double time_units_per_year() { return 365.25 * gaussian_constant; }

double years_to_time(double years) { return years * time_units_per_year(); }

double planet_gm(const Planet& planet) { return planet.mass / (sun_gm / jupiter_gm); }

double hill_radius(const Planet& planet, double central_gm) {
    return planet.a * std::cbrt(planet_gm(planet) / (3.0 * central_gm));
}

}  // namespace tbres
