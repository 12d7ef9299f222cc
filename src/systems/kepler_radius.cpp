#include "systems/kepler_radius.hpp"

#include <cmath>

#include "core/constants.hpp"
#include "systems/mass_units.hpp"

namespace tbres {

double kepler_radius(double period_days, double mass, double central_mass) {
    const double n = two_pi / (gaussian_constant * period_days);
    return std::cbrt((mass / jupiters_per_sun + central_mass) / (n * n));
}

}  // namespace tbres
