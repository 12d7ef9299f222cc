#pragma once

namespace tbres {

// An angle of the small body's orbit (inclination or argument of perihelion,
// degrees) as every computation takes it: as given when it lies within one
// turn either way, [-360, 360]; beyond, the remainder of its division by 360
// with its sign, (-360, 360), which std::fmod gives exactly (no rounding).
// So an angle in range keeps its bits, and any finite angle, however large,
// gives the strength and distances of its remainder to the bit:
//   127 -> 127;  -60 -> -60;  360 -> 360;  400 -> 40;  1e9 -> 280;
//   -1e9 -> -280;  1e308 -> the remainder of 1e308 by 360.
// Why: the method brings its longitudes into [0, 2 pi] by repeated
// subtraction of 2 pi, which for an angle of 1e9 degrees takes millions of
// passes a longitude and for 1e308 never ends (the subtraction no longer
// changes the value); a remainder within one turn bounds every such loop.
double orbit_angle(double degrees);

}  // namespace tbres
