#pragma once

#include <array>

#include "dynamics/vector3.hpp"

namespace tbres {

// The first and last TT Julian dates the ephemeris is used for: J2000 (JD
// 2451545.0) less and plus one Julian millennium, the years 1000 to 3000 of
// its fit.
inline constexpr double ephemeris_first_date = 2451545.0 - 365250.0;
inline constexpr double ephemeris_last_date = 2451545.0 + 365250.0;

// The heliocentric positions (au) and velocities (au per 1/k days) of the
// eight planets, Mercury first, the Earth's being the Earth-Moon barycentre's,
// at the TT Julian date `epoch`, in the ecliptic and equinox J2000.
//
// From ERFA's eraPlan94: the analytical theory of J. L. Simon et al. (1994),
// "Numerical expressions for precession formulae and mean elements for the
// Moon and the planets", Astron. Astrophys. 282, 663-683 (mean elements with
// periodic terms fitted to a numerical ephemeris over the years 1000 to
// 3000; its authors give errors of arcseconds in longitude for the inner
// planets and up to about an arcminute for the outer ones). ERFA gives them
// in the mean equator and equinox J2000; they are turned into the ecliptic
// by the J2000 obliquity of 84381.448 arcseconds (IAU 1976), the frame of the
// minor-planet catalogues' elements. TT is taken for TDB (they differ by
// under 2 ms). Chosen over fixed mean elements because it gives the planets
// at any epoch of a catalogue, 1800 to 2100 and beyond, with the same
// accuracy. Throws InvalidInput for an epoch outside
// [ephemeris_first_date, ephemeris_last_date] or not finite.
std::array<StateVector, 8> planet_states_at(double epoch);

}  // namespace tbres
