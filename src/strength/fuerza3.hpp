#pragma once

#include "strength/reduce_samples.hpp"
#include "strength/resonance_args.hpp"
#include "strength/strength_plan.hpp"
#include "strength/strength_result.hpp"
#include "survey/planet_table.hpp"

namespace tbres {

// The strength of the resonance k0*n + k1*n1 + k2*n2 = 0 for the test particle
// of `args` (a in au, angles in radians) with planets p1 and p2 of `planets`:
// rho(sigma) at sigma = 0, 10, ..., 350 degrees, their mean, drho = half
// their range, and how many of the 36 x 180 Kepler solutions failed.
// Runs on the calling thread: prepare, the 36 samples in order, reduce.
// Examples (Jupiter-Saturn, e = 0.3, i = 35 deg, w = 127 deg, a at the
// nominal location):
//   k = (1, -2, -1), a = 2.90 -> mean 6.04e-3, drho 1.34e-3
//   k = (2, -5,  1), a = 2.99 -> mean 6.80e-3, drho 5.33e-4
//   k = (2, -5,  2), a = 3.17 -> mean 8.69e-3, drho 3.14e-3
StrengthResult fuerza3(const PlanetTable& planets, const ResonanceArgs& args);

}  // namespace tbres
