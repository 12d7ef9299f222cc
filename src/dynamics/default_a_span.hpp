#pragma once

#include "dynamics/planet_model.hpp"
#include "core/planets.hpp"
#include "core/resonance.hpp"
#include "core/strength.hpp"

namespace tbres {

// The half-width (au) of the grid of starting a that a verification of the
// resonance uses when none is given: its pendulum scale sqrt(a^3 drho / M)
// (a the location, drho the strength at the orbit, the core's units, M the
// central mass in solar masses: the pendulum's half-width in a is
// 2 sqrt(drho / |K''|) / (n a) with K'' = -3 / a^2 of the Kepler motion)
// times a factor, kept within [a_span_floor, a_span_cap], both times a for a
// location below 1 au. The factors come from
// the librating zones of the 13 strongest Jupiter-Saturn resonances of the
// main belt at e = 0.1, i = 5 deg (bench/verification_span): on the fixed
// circles a zone's full width W reached 0.003 sqrt(a^3 drho) and its centre
// lay within 0.0016 sqrt(a^3 drho) of the location, so 0.003 covers every
// zone with room to spare; with interacting planets (circular-interacting,
// solar-system) W reached 0.006 sqrt(a^3 drho) about the grid's centre.
inline constexpr double a_span_factor = 0.003;
inline constexpr double a_span_factor_interacting = 0.006;
inline constexpr double a_span_floor = 1e-4;
inline constexpr double a_span_cap = 0.05;

// Throws InvalidInput where the strength does (compute_strength).
double default_a_span(const PlanetTable& planets, const Resonance& resonance, const Orbit& orbit,
                      PlanetModel model = PlanetModel::circular);

}  // namespace tbres
