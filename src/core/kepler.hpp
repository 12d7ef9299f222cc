#pragma once

#include <cstdint>

namespace tbres {

// The outcome of one solution of Kepler's equation.
struct KeplerSolution {
    double E;             // eccentric anomaly, radians
    std::int32_t count;   // passes (stage 1) or steps of the last scan level (stage 2)
    double reduced_M;     // the mean anomaly after the truncating reduction by 2*pi
    bool failed;          // a scan level found no sign change: the caller prints "ERROR IN KEPLER"
};

// Solves E - e*sin(E) = M for the eccentric anomaly E (radians), given the
// eccentricity e and the mean anomaly M (radians). M is first reduced by the
// truncating remainder modulo 2*pi, keeping its sign.
// Stage 1 iterates from E = M with the mean of a Newton step and a second
// estimate, and returns after the first of 20 passes that moves E by at most
// 1e-11; the 21st pass is never accepted. Stage 2 then scans
// x - e*sin(x) - M from -2*pi in steps 2*pi/10, /100, /1000 (at most 100 steps
// a level) and returns the first point of the finest grid at or past the sign
// change. If a level finds no sign change, `failed` is set, E is the last
// stage-1 value and count is 101. Nothing is validated and nothing is printed.
// This is the strength's solver, for elements given on the averaging grid;
// the N-body drift has its own (kepler_drift in dynamics/kepler_drift.hpp).
// Both exist because they answer different questions: every bit of the
// strength depends on this one's 1e-11 tolerance and scan fallback, which
// must not change, while the drift moves a position and velocity along any
// elliptic arc, forwards or backwards, to rounding, in universal variables.
// Examples:
//   solve_kepler(0, 1)          -> E = 1, count 1
//   solve_kepler(0, 7)          -> reduced_M = E = 7 - 2*pi (about 0.717), count 1
//   solve_kepler(0, -1)         -> reduced_M = E = -1
//   solve_kepler(0.5, 1)        -> E about 1.4987, count 4
//   solve_kepler(1 - 1e-3, 0.01)-> stage 2: E about 2e-3 above the root, count 2
//   solve_kepler(1, 0)          -> E NaN, count 1 (0/0 counts as converged)
KeplerSolution solve_kepler(double e, double M);

}  // namespace tbres
