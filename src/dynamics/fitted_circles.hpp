#pragma once

#include <cstdint>
#include <span>

#include "core/planets.hpp"
#include "dynamics/planet_system.hpp"

namespace tbres {

// The years over which the fitted circles' mean motions are measured (about
// eleven periods of Jupiter and Saturn's great inequality, the largest term
// in their longitudes), and the fit's passes.
inline constexpr double circles_fit_years = 1e4;
inline constexpr int circles_fit_passes = 6;

// The largest relative difference |n / n_table - 1| that the fit leaves
// between a fitted planet's integrated mean motion (mean_motions() over
// circles_fit_years in the fit's step) and the table's: at most 2.6e-13 for
// the Sun's giant planets in pairs, in steps of 0.05 to 4.2 years
// (tests/dynamics/fitted_circles_test.cpp), against 1e-4 to 1e-3 started on
// the circles' own speeds.
inline constexpr double circles_fit_residual = 1e-12;

// The planets of `numbers` interacting, started on the table's circles
// (PlanetSystem::circular, longitudes 0) with each speed scaled so that the
// planets' integrated mean motions are the table's, as the strength and the
// resonances' locations assume. Started on the circles with the circles'
// speeds, planets that pull on each other move at other rates (Jupiter and
// Saturn's differ from the table's by about 1e-3 of themselves), which moves
// every resonance's zone (by 3.5e-3 au for (1, -3, 2) at 3.08 au). The fit is
// fitted_solar_system()'s: each speed scaled circles_fit_passes times by one
// plus a third of the relative excess of its integrated mean motion (a
// faster orbit needs a larger a, which a larger speed gives: n^2 a^3 is
// fixed and a grows as twice the speed's relative change near a circle),
// each planet's mean longitude then its osculating one at the start.
// Throws InvalidInput as PlanetSystem::circular and mean_motions() do, or
// for a table whose central mass is not one solar mass.
PlanetSystem fitted_circles(const PlanetTable& table, std::span<const std::int32_t> numbers,
                            double step_years);

}  // namespace tbres
