#pragma once

#include "planets.hpp"
#include "resonance.hpp"
#include "strength.hpp"

namespace tbres {

// The half-width (au) of the grid of starting a that a verification of the
// resonance uses when none is given: its pendulum scale sqrt(a^3 drho)
// (a the location, drho the strength at the orbit, the core's units) times
// a_span_factor, kept within [a_span_floor, a_span_cap].
inline constexpr double a_span_factor = 0.003;
inline constexpr double a_span_floor = 1e-4;
inline constexpr double a_span_cap = 0.05;

// Throws InvalidInput where the strength does (compute_strength).
double default_a_span(const PlanetTable& planets, const Resonance& resonance, const Orbit& orbit);

}  // namespace tbres
