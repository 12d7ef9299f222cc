#pragma once

#include "core/constants.hpp"

namespace tbres {

// Masses and lengths as descriptions give them, in the units of a
// SystemDescription: companions' masses in Jupiter masses (the Sun having
// sun_gm / jupiter_gm of them), lengths in au.

// Jupiter masses in one solar mass.
inline constexpr double jupiters_per_sun = sun_gm / jupiter_gm;

// The Sun-to-Earth mass ratio 332946.0487 of the IAU 2009 System of
// Astronomical Constants (B. Luzum et al., Celest. Mech. Dyn. Astr. 110
// (2011) 293, Table 1).
inline constexpr double suns_per_earth = 332946.0487;

// Jupiter masses in one Earth mass.
inline constexpr double jupiters_per_earth = jupiters_per_sun / suns_per_earth;

// The astronomical unit, 149 597 870.7 km exactly (IAU 2012 Resolution B2).
inline constexpr double km_per_au = 149597870.7;

}  // namespace tbres
