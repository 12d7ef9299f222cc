#pragma once

#include "dynamics/planet_system.hpp"

namespace tbres {

// The span of years before and after J2000 over which the planets' mean
// motions are fitted: the ephemeris's whole span, about 2.3 periods of
// Jupiter and Saturn's great inequality (880 years), the longest term in
// their longitudes.
inline constexpr double fit_half_span_years = 1000.0;

// The largest step of the solar-system model, years: Mercury must advance
// less than half a turn per step for its longitude to be followed (and the
// map has no accuracy for it long before).
inline constexpr double solar_system_max_step_years = 0.1;

// The eight planets interacting, for an integration in steps of step_years,
// at the TT Julian date `epoch` (within the ephemeris's span), in the
// ecliptic and equinox J2000.
//
// The ephemeris's states (PlanetSystem::solar_system) place the planets
// well, but its velocities are those of the theory's perturbed ellipses, not
// the planets' osculating ones: integrated as they are, the planets' mean
// motions are off by up to 0.4 % (Saturn drifts 5 degrees in a century, and
// every three-body resonance of Jupiter and Saturn moves by more than its
// width). So the J2000 positions are kept and each planet's J2000 velocity
// is scaled, six times over (the planets perturb one another), by one plus
// a third of the relative excess of the mean motion the map gives it in
// this step over the ephemeris's (a faster orbit needs more speed, hence a
// larger a: n^2 a^3 is fixed and a grows as twice the speed's relative
// change near a circle): each the least-squares slope of the planet's
// heliocentric true longitude, unwrapped, at every step of the
// fit_half_span_years before and after J2000 (the ephemeris sampled at the
// same times). A planet's mean motion then agrees with the ephemeris's to
// about 1e-6 of itself, and over a century of the map the planets stay
// within 0.75 degrees of the ephemeris (Saturn's great inequality not quite
// in phase). Another epoch is reached by integrating this system from J2000,
// so that every epoch comes from the same dynamics. At 0.05 years, five
// steps a revolution, the map's Mercury keeps its fitted mean motion only
// from the fitted start: from another epoch it drifts by some 20 degrees a
// century (0.05 at 0.02 years), which is of no consequence beyond Mars, where
// its pull is 1e-7 of the Sun's.
// Throws InvalidInput for an epoch outside the ephemeris's span, or a step
// that is not finite, above 0 and at most solar_system_max_step_years.
PlanetSystem fitted_solar_system(const PlanetTable& table, double epoch, double step_years);

// fitted_solar_system(table, epoch, step_years), bit for bit, from
// `at_j2000`, the system fitted_solar_system(table, J2000, step_years)
// returned: the fit, which does not depend on the epoch, is done once for
// integrations at many epochs, and only the integration from J2000 to the
// epoch is done again. Throws InvalidInput as fitted_solar_system().
PlanetSystem moved_solar_system(const PlanetSystem& at_j2000, double epoch, double step_years);

}  // namespace tbres
