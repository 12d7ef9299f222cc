#pragma once

#include "dynamics/solar_system_fit.hpp"
#include "dynamics/verification_grid.hpp"

namespace tbres {

// The solar-system model at J2000 for the default step of 0.05 years,
// fitted once for every test of the program (a fit takes half a second).
inline const PlanetSystem& fitted_j2000() {
    static const PlanetSystem system = fitted_solar_system(PlanetTable{}, j2000, 0.05);
    return system;
}

}  // namespace tbres
