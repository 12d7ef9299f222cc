#pragma once

#include "core/planets.hpp"

namespace tbres {

// The units of every integration: lengths in au, masses in units of the
// Sun's, and time in units of 1/k days (k the Gaussian constant), so that the
// Sun's gravitational parameter is exactly 1 and another central body's is
// its mass M in solar masses. These are the planet table's units: a planet
// on its circle has the table's mean motion n with n^2 a^3 = M + m. A
// Julian year of 365.25 days is 365.25 k time units (about 6.28, close to
// 2 pi); velocities in au/day are divided by k.

// Time units in one Julian year (365.25 days).
double time_units_per_year();

// A span of years in time units.
double years_to_time(double years);

// The planet's gravitational parameter (its mass in solar masses), as the
// planet table's mean motions use it: mass / (sun_gm / jupiter_gm).
double planet_gm(const Planet& planet);

// The planet's Hill radius a (m / (3 M))^(1/3), au, from the table's a and
// mass, about a central body of GM M (solar masses).
double hill_radius(const Planet& planet, double central_gm);

}  // namespace tbres
