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
// times a factor, kept within a_span_floor (times a for a location below
// 1 au) and a_span_cap_of() the resonance. The factors come from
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

// A two-body resonance's zone is far wider than a three-body one's: at
// e = 0.1 the Hildas' 3:2 with Jupiter librates over 0.14 au and the 1:1
// over 0.34 au, and the forecast widths reach 0.16 a (the 3:2 at e = 0.3).
// Its span may reach two_body_a_span_cap times its location, so that a
// first span of up to a tenth of a can still double once.
inline constexpr double two_body_a_span_cap = 0.2;

// The largest span (au) of the resonance's grid, for the default and for
// its widening: a_span_cap (times a below 1 au) for a three-body
// resonance, two_body_a_span_cap a for a two-body one (is_two_body()).
//   (1, -2, -1) of Jupiter-Saturn at 2.90 au -> 0.05;  the 3:2 with
//   Jupiter at 3.97 au -> 0.794.
double a_span_cap_of(const Resonance& resonance);

// Throws InvalidInput where the strength does (compute_strength).
double default_a_span(const PlanetTable& planets, const Resonance& resonance, const Orbit& orbit,
                      PlanetModel model = PlanetModel::circular);

}  // namespace tbres
