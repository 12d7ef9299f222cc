#pragma once

#include <span>
#include <vector>

#include "dynamics/planet_system.hpp"
#include "core/resonance.hpp"

namespace tbres {

// The planets' mean motions (radians per time unit, in the system's order)
// over `years` from the system's start: on fixed circles the planet table's
// n itself; for interacting planets the least-squares slope of each planet's
// heliocentric true longitude in the reference plane, unwrapped at every
// step of a run of that length in steps of step_years (its long-run rate is
// the mean motion).
// Interacting planets' mean motions differ from the table's (they start on
// the table's circles or from the ephemeris, but perturb one another), and
// with them the resonances' locations. Throws InvalidInput for a run that
// plan_run refuses.
std::vector<double> mean_motions(const PlanetSystem& system, double years, double step_years);

// The location (au) of the resonance with the planets' mean motions `n` (in
// the system's order): the a of a massless body whose mean motion
// n = -(k1 n1 + k2 n2) / k0 satisfies n^2 a^3 = 1, computed as the core
// computes nominal locations (k2 n2 left out for a two-body resonance). Throws InvalidInput when the system lacks a
// planet of the resonance or no body has that mean motion (n <= 0).
double resonance_location(const PlanetSystem& system, const Resonance& resonance,
                          std::span<const double> n);

}  // namespace tbres
