#pragma once

#include <cstdint>
#include <vector>

#include "core/planets.hpp"
#include "core/resonance.hpp"
#include "core/strength_args.hpp"
#include "core/strength_grid.hpp"

namespace tbres {

// rho(sigma) is sampled at sigma = 0, 10, ..., 350 degrees on the method's grid.
inline constexpr int sigma_samples = StrengthGrid{}.sigma_samples;

// The small body's orbit: eccentricity, inclination and argument of
// perihelion (degrees). Its node is the reference frame's x axis.
struct Orbit {
    double e;
    double inc;
    double argper;
};

// What one strength computation is given: the resonance, the semi-major axis
// (au) at which its strength is evaluated (normally resonance.location) and
// the small body's orbit.
struct StrengthInput {
    Resonance resonance;
    double a;
    Orbit orbit;
};

// The strength of a resonance.
struct Strength {
    std::vector<double> rho;       // rho(sigma) at j / S * 360 degrees, j = 0 .. S - 1
    double mean;                   // mean of the samples
    double drho;                   // the strength: half the range of the samples
    std::int64_t kepler_failures;  // failed Kepler solutions among the S x N
};

// The input checked and in the formulas' form: angles taken by
// orbit_angle() (as given within one turn, else their remainder by 360) and
// turned from degrees into radians by the degree factor. Throws InvalidInput
// for planet numbers that are not two of 1..max_companions in ascending
// order, k0 < 1, k1 or k2 zero, a |k| above coefficient_limit, a not in
// (0, semi_major_axis_limit], e outside [0, 1) or a non-finite inc or argper
// (parameter_bounds.hpp): "coefficients 1,1,-2000000000 are outside the
// bounds of a strength: ...". A two-body resonance (is_two_body()) is
// checked for one planet p1 of 1..max_companions, k0 >= 1 and k1 != 0.
StrengthArgs strength_args(const StrengthInput& input);

// The same, with the planets checked against the table: two of
// 1..planets.count() in ascending order (one, for a two-body resonance).
StrengthArgs strength_args(const PlanetTable& planets, const StrengthInput& input);

// The strength of the resonance k0*n + k1*n1 + k2*n2 = 0 for the small body
// at semi-major axis a with planets p1 and p2: rho(sigma) at the grid's S
// critical angles (0, 10, ..., 350 degrees by default), averaged over N mean
// anomalies x N longitudes of p1 x |k2| longitudes of p2 (N = 180 by
// default); their mean; drho = half their range; and how many of the S x N
// Kepler solutions failed. Runs on the calling thread. Throws InvalidInput
// for a grid outside StrengthGrid's bounds. A two-body resonance's strength
// is compute_two_body_strength()'s.
// Examples (Jupiter-Saturn, e = 0.3, i = 35 deg, w = 127 deg, a at the
// nominal location):
//   k = (1, -2, -1), a = 2.90 -> mean 6.04e-3, drho 1.34e-3
//   k = (2, -5,  1), a = 2.99 -> mean 6.80e-3, drho 5.33e-4
//   k = (2, -5,  2), a = 3.17 -> mean 8.69e-3, drho 3.14e-3
Strength compute_strength(const PlanetTable& planets, const StrengthInput& input,
                          const StrengthGrid& grid = StrengthGrid{});

// The same from arguments already in the formulas' form, unchecked: they
// should be strength_args()'s, whose bounds keep the method's loops short
// (an argument of perihelion of 1e300 radians would never leave them).
Strength compute_strength(const PlanetTable& planets, const StrengthArgs& args,
                          const StrengthGrid& grid = StrengthGrid{});

}  // namespace tbres
