#pragma once

#include <atomic>

#include "core/planets.hpp"
#include "core/strength.hpp"
#include "core/strength_args.hpp"
#include "core/strength_grid.hpp"

namespace tbres {

// rho of a two-body resonance per unit of planet mass times au^-1 of the
// averaged disturbing function: 1 / (2 * 180^2 * jupiter_gm), with
// jupiter_gm in au^3/day^2 (about 54.6). It puts the first-order term
// G m1 <R> (au^2/day^2) into the unit of the three-body rho,
// 2 * 180^2 * jupiter_gm^2 = 5.17e-9 au^2/day^2 of energy per unit mass, so
// that the strengths of both kinds compare and rank together.
double two_body_rho_scale();

// The strength of the two-body resonance k0*n + k1*n1 = 0 (args.k2 = 0) of
// the small body at semi-major axis args.a with planet args.p1: the planet's
// disturbing function on the body, averaged over the motions at fixed
// critical angle
//   sigma = k0 lambda + k1 lambda1 - (k0 + k1) varpi,
// sampled at the grid's S critical angles j / S * 360 degrees.
//
// The method (the first-order analogue of the three-body strength, with no
// expansion in e or i). The body moves on its fixed Keplerian ellipse
// (semi-major axis a, eccentricity e, inclination i, argument of perihelion
// w, node on the x axis, so varpi = w and lambda = w + M), the planet on its
// circle of radius a1 in the reference plane. The direct and indirect parts
// of the planet's disturbing function on the body (C. D. Murray and
// S. F. Dermott, Solar System Dynamics, Cambridge 1999, eq. 6.44) are
//   R = G m1 (1 / |r - r1| - r . r1 / a1^3).
// At fixed sigma the motion is a closed curve on the torus of (lambda,
// lambda1): for each of the N mean anomalies M = 0, h, ..., (N - 1) h
// (h = 2 pi / N, positions as the three-body strength computes them) the
// planet is at the |k1| longitudes
//   lambda1 = ((k0 + k1) w + sigma - k0 lambda) / k1 + b 2 pi / |k1|,
// b = 0 .. |k1| - 1, and <R> is the mean of R over those N |k1| points.
// rho(sigma) = two_body_rho_scale() * m1 * <1 / |r - r1| - r . r1 / a1^3>,
// with m1 in Jupiter masses and lengths in au: the term G m1 <R> of the
// averaged Hamiltonian H = -G M / 2a - G m1 <R>, in the unit of the
// three-body rho. Its mean, drho (half the range of the S samples, as
// reduce_samples() takes them) and the Kepler failures among the S x N
// solutions (each of the N counted once per sample) complete the Strength.
// With K'' = -3 k0^2 / a^2 < 0 the stable centres of libration are the
// minima of rho (the largest values of -G m1 <R>), where the conjunctions
// happen farthest from the planet: about sigma = 0 for the 3:2 with
// Jupiter, 180 degrees for the 2:3 with Neptune, 60 and 300 for the 1:1.
//
// At small e and i the sigma-dependent part is the classical expansion's
// leading term e^q f(alpha) cos(sigma) G m1 / a1 (q = |k0 + k1|,
// alpha = a / a1; Murray and Dermott, tables 8.1 and B.4), which the tests
// check for a first- and a second-order resonance.
//
// The cost grows as S N |k1|: 36 x 180 x 2 distances for the 3:2, against
// the 36 x 180 x 180 |k2| of a three-body strength. `cancelled`, when given,
// is read between sigma samples: once it is set the result is not used.
// The arguments are strength_args()'s for a two-body resonance, unchecked.
Strength compute_two_body_strength(const PlanetTable& planets, const StrengthArgs& args,
                                   const StrengthGrid& grid,
                                   const std::atomic<bool>* cancelled = nullptr);

}  // namespace tbres
