#pragma once

#include <cstdint>

#include "dynamics/vector3.hpp"

namespace tbres {

// The Stumpff functions c0..c3 of z:
//   c0 = cos(sqrt z), c1 = sin(sqrt z)/sqrt z, c2 = (1 - cos(sqrt z))/z,
//   c3 = (sqrt z - sin(sqrt z))/z^(3/2)   (z > 0; the hyperbolic forms for z < 0).
// For z >= 1 (an elliptic arc of at least a radian of eccentric anomaly)
// from the sines and cosines above, which lose nothing there. Otherwise as
// Danby ("Fundamentals of Celestial Mechanics", 2nd ed., 1988, section 6.9)
// does: z is divided by 4 until |z| <= 0.1, c2 and c3 are summed from their
// series there (Horner's rule, terms to z^6, below 1e-17 of the first), c0
// and c1 follow from c0 = 1 - z c2 and c1 = 1 - z c3, and the angle is
// doubled back with c0(4z) = 2 c0^2 - 1, c1(4z) = c0 c1, c2(4z) = c1^2 / 2,
// c3(4z) = (c2 + c0 c3) / 4.
// Examples: stumpff(0) = {1, 1, 1/2, 1/6}; stumpff(pi^2) = {-1, 0, 2/pi^2, 1/pi^2}
// to rounding.
struct StumpffValues {
    double c0;
    double c1;
    double c2;
    double c3;
};
StumpffValues stumpff(double z);

// What one drift did.
struct DriftReport {
    bool bound;               // false: the orbit is not elliptic; the state was left as given
    std::int32_t iterations;  // solutions of the universal Kepler equation tried
};

// Moves a body along its two-body orbit about a centre of gravitational
// parameter gm for a time dt (which may be negative): the Kepler drift of the
// Wisdom-Holman map.
//
// The method: Gauss's f and g functions in universal variables with Stumpff
// functions (Danby 1988, sections 6.7-6.9; the same formulation as the
// Kepler solver of Rein & Tamayo 2015, MNRAS 452, 376). With r0, v0 the given
// position and velocity, eta = r0.v0 and beta = 2 gm/|r0| - |v0|^2, the
// universal anomaly s solves
//   F(s) = |r0| s c1 + eta s^2 c2 + gm s^3 c3 - dt = 0   (c_k at beta s^2),
// whose derivative F'(s) = |r(s)| is positive, so the root is unique.
// Choices:
//  1. Only elliptic orbits (beta > 0) are moved. Any other (a parabola, a
//     hyperbola, or a non-finite state) is reported with bound = false and
//     not moved: the integrators flag such a body as escaped.
//  2. dt is first reduced by whole periods 2 pi gm / beta^(3/2) (the state
//     after a whole period is the same), so that s lies in the bracket
//     (0, 2 pi / sqrt(beta)) for dt > 0, or its negative.
//  3. The first guess is the third-order series of s(dt) at dt = 0 when
//     |dt| is below a fifth of the period, else the mean-motion estimate
//     beta dt / gm. Halley's iteration follows, each iterate kept inside the
//     bracket (the bracket shrinks with the sign of F; an iterate outside it
//     is replaced by the bracket's midpoint). It stops when a correction is
//     at most 4 rounding units of s; the Stumpff values of that s are used.
//  4. After 12 iterations without convergence, bisection of the bracket to
//     adjacent doubles (always converges, since F is increasing).
//  5. The new state is r0 + (f - 1) r0 + g v0 and v0 + fdot r0 + (gdot - 1) v0,
//     with f - 1 = -gm s^2 c2 / |r0|, g = dt - gm s^3 c3,
//     fdot = -gm s c1 / (|r| |r0|), gdot - 1 = -gm s^2 c2 / |r|: the small
//     increments are formed first, which keeps the rounding of a short step
//     to the size of the step's change.
// Example: gm = 1, a circular orbit r0 = (1, 0, 0), v0 = (0, 1, 0), dt = pi/2
// gives (0, 1, 0) and (-1, 0, 0) to rounding, in 2 iterations.
// The strength has a Kepler solver of its own (solve_kepler in
// core/kepler.hpp), for the eccentric anomaly of given elements; it is kept
// apart because the strength's bits depend on its tolerance and fallback,
// while this one must move a state to rounding from any position and
// velocity.
DriftReport kepler_drift(double gm, StateVector& state, double dt);

}  // namespace tbres
