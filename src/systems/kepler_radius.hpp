#pragma once

namespace tbres {

// The radius (au) of the circle about a central mass of `central_mass`
// (solar masses) on which a companion of `mass` (Jupiter masses, the unit
// of a SystemDescription) goes round in `period_days` days: Kepler's third
// law n^2 a^3 = M + m of the planet table (M and m in solar masses, the
// time unit 1/k days with k the Gaussian constant 0.01720209895), with
// n = 2 pi / (k P). A planet table made with this radius has the mean motion
// of that period.
//   kepler_radius(365.25, 0.0, 1.0)  -> 1.0000 au (a massless year about the Sun)
double kepler_radius(double period_days, double mass, double central_mass);

}  // namespace tbres
