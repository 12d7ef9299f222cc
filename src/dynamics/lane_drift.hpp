// The Kepler drift of kepler_drift.hpp in lanes: the same operations in the
// same order, lane by lane, so that each lane's new state has the bits that
// kepler_drift gives it. A lane that leaves the common path (a step of a
// fifth of a period or more, a Stumpff argument of 1 or more, which
// kepler_drift evaluates with sines and cosines, or Halley's iteration not
// converged in 12 iterations, where kepler_drift bisects) is handed to
// kepler_drift itself from its state before the drift, which is what
// kepler_drift would have done with it from there.
#pragma once

#include <cfloat>
#include <cmath>

#include "core/constants.hpp"
#include "dynamics/lane_fallback.hpp"
#include "dynamics/lane_pack.hpp"

namespace tbres::TBRES_LANES_NS {

// A lane group's positions and velocities.
template <class P>
struct LaneState {
    P x, y, z, vx, vy, vz;
};

namespace drift_detail {

inline constexpr int halley_iterations = 12;
inline constexpr double convergence = 4.0 * DBL_EPSILON;

// The Stumpff functions for lanes with |z| < 1 (stumpff() in kepler_drift):
// the argument divided by 4 until |z| <= 0.1, the series there and the
// angle doubled back, each lane as many times as its own argument needs.
template <class P>
TBRES_LANES_INLINE void stumpff_lanes(P z, P& c0, P& c1, P& c2, P& c3) {
    P halvings(0.0);
    for (auto more = abs(z) > P(0.1); any(more); more = abs(z) > P(0.1)) {
        z = select(more, z * P(0.25), z);
        halvings = select(more, halvings + P(1.0), halvings);
    }
    constexpr double c2_series[] = {1.0 / 2.0,          -1.0 / 24.0,     1.0 / 720.0,
                                    -1.0 / 40320.0,     1.0 / 3628800.0, -1.0 / 479001600.0,
                                    1.0 / 87178291200.0};
    constexpr double c3_series[] = {
        1.0 / 6.0,        -1.0 / 120.0,        1.0 / 5040.0,         -1.0 / 362880.0,
        1.0 / 39916800.0, -1.0 / 6227020800.0, 1.0 / 1307674368000.0};
    c2 = P(c2_series[6]);
    c3 = P(c3_series[6]);
    for (int k = 5; k >= 0; --k) {
        c2 = P(c2_series[k]) + z * c2;
        c3 = P(c3_series[k]) + z * c3;
    }
    c0 = P(1.0) - z * c2;
    c1 = P(1.0) - z * c3;
    for (auto more = halvings > P(0.0); any(more); more = halvings > P(0.0)) {
        const P n3 = (c2 + c0 * c3) * P(0.25);
        const P n2 = c1 * c1 * P(0.5);
        const P n1 = c0 * c1;
        const P n0 = P(2.0) * c0 * c0 - P(1.0);
        c3 = select(more, n3, c3);
        c2 = select(more, n2, c2);
        c1 = select(more, n1, c1);
        c0 = select(more, n0, c0);
        halvings = select(more, halvings - P(1.0), halvings);
    }
}

// The universal functions at s and the universal Kepler equation there.
template <class P>
struct Terms {
    P g0, g1, g2, g3;
    P F, radius, dradius;
};

template <class P>
struct DriftOrbit {
    double gm;
    P r0, inverse_r0, eta, beta;
    double t;
};

template <class P>
TBRES_LANES_INLINE Terms<P> terms_from(const DriftOrbit<P>& o, const P& g0, const P& g1,
                                       const P& g2, const P& g3) {
    const P gm(o.gm);
    return {g0,
            g1,
            g2,
            g3,
            o.r0 * g1 + o.eta * g2 + gm * g3 - P(o.t),
            o.r0 * g0 + o.eta * g1 + gm * g2,
            o.eta * g0 + (gm - o.beta * o.r0) * g1};
}

// The terms at s; `wide` marks the lanes whose Stumpff argument is 1 or
// more (left to kepler_drift).
template <class P>
TBRES_LANES_INLINE Terms<P> terms_at(const DriftOrbit<P>& o, const P& s, typename P::Mask& wide) {
    const P z = o.beta * s * s;
    wide = z >= P(1.0);
    P c0, c1, c2, c3;
    stumpff_lanes(select(wide, P(0.0), z), c0, c1, c2, c3);
    const P s2 = s * s;
    return terms_from(o, c0, s * c1, s2 * c2, s2 * s * c3);
}

template <class P>
TBRES_LANES_INLINE Terms<P> terms_moved(const DriftOrbit<P>& o, const Terms<P>& k, const P& d) {
    const P d2 = P(0.5) * d * d;
    const P d3 = d * d2 * P(1.0 / 3.0);
    const P& b = o.beta;
    return terms_from(o, k.g0 - b * (d * k.g1 + d2 * k.g0 - d3 * b * k.g1),
                      k.g1 + d * k.g0 - b * (d2 * k.g1 + d3 * k.g0),
                      k.g2 + d * k.g1 + d2 * k.g0 - d3 * b * k.g1,
                      k.g3 + d * k.g2 + d2 * k.g1 + d3 * k.g0);
}

template <class P>
TBRES_LANES_INLINE typename P::Mask halley_step_final(const DriftOrbit<P>& o, const Terms<P>& k,
                                                      const P& s, const P& d) {
    const P ad = abs(d);
    const P as = abs(s);
    const P gm(o.gm);
    const P third = (gm - o.beta * o.r0) * k.g0 - o.eta * o.beta * k.g1;
    const P q = k.dradius / k.radius;
    const P constant = abs(P(0.25) * q * q - third / (P(6.0) * k.radius));
    return ad <= P(1e-4) * as && P(2.0) * constant * ad * ad * ad <= P(1e-16) * as;
}

template <class P>
TBRES_LANES_INLINE P series_guess(const DriftOrbit<P>& o) {
    const P& u = o.inverse_r0;
    const P u3 = u * u * u;
    const P t(o.t);
    const P second = P(-0.5) * o.eta * u3;
    const P third = (P(3.0) * o.eta * o.eta * u * u - (P(o.gm) * u - o.beta)) * u3 * P(1.0 / 6.0);
    return t * u + t * t * (second + t * third);
}

// The lanes of `fallback` drifted by kepler_drift from their state `s`;
// returns the lanes bound (those of `bound`, less the handed ones that
// kepler_drift finds unbound). Rare, so kept out of the step's loop.
template <class P>
[[gnu::noinline]] typename P::Mask hand_over(double gm, double dt, LaneState<P>& s,
                                             const typename P::Mask& bound,
                                             const typename P::Mask& fallback) {
    constexpr int lanes = P::lanes;
    alignas(64) double x[lanes], y[lanes], z[lanes], vx[lanes], vy[lanes], vz[lanes];
    alignas(64) double still_bound[lanes], handed[lanes];
    s.x.store(x);
    s.y.store(y);
    s.z.store(z);
    s.vx.store(vx);
    s.vy.store(vy);
    s.vz.store(vz);
    select(fallback, P(1.0), P(0.0)).store(handed);
    select(bound, P(1.0), P(0.0)).store(still_bound);
    for (int lane = 0; lane < lanes; ++lane) {
        if (handed[lane] != 0.0) {
            still_bound[lane] = drift_one_lane(gm, dt, x, y, z, vx, vy, vz, lane) ? 1.0 : 0.0;
        }
    }
    s = {P::load(x), P::load(y), P::load(z), P::load(vx), P::load(vy), P::load(vz)};
    return P::load(still_bound) > P(0.0);
}

}  // namespace drift_detail

// Drifts the lanes of `live` by dt about a centre of GM gm, as kepler_drift
// does each lane; returns the lanes left bound (the others, and the lanes
// not live, keep their state).
template <class P>
TBRES_LANES_INLINE typename P::Mask drift_lanes(double gm, double dt, LaneState<P>& s,
                                                const typename P::Mask& live) {
    using namespace drift_detail;
    using Mask = typename P::Mask;
    DriftOrbit<P> o{gm, P(), P(), P(), P(), dt};
    o.r0 = sqrt(s.x * s.x + s.y * s.y + s.z * s.z);
    o.eta = s.x * s.vx + s.y * s.vy + s.z * s.vz;
    o.inverse_r0 = P(1.0) / o.r0;
    o.beta = P(2.0 * gm) * o.inverse_r0 - (s.vx * s.vx + s.vy * s.vy + s.vz * s.vz);
    // A step that is not finite leaves every lane as it was, unbound.
    const P finite_step(std::isfinite(dt) ? 1.0 : 0.0);
    const Mask bound = live && o.beta > P(0.0) && o.beta <= P(DBL_MAX) && finite_step > P(0.0);

    const P beta_cubed = o.beta * o.beta * o.beta;
    const double turn = two_pi * gm;
    const P sqrt_beta = sqrt(o.beta);
    const P tt(dt * dt);
    Mask fallback = bound && tt * beta_cubed >= P(turn * turn);
    const P s_period = P(two_pi) / sqrt_beta;
    P lo = dt >= 0.0 ? P(0.0) : -s_period;
    P hi = dt >= 0.0 ? s_period : P(0.0);

    const Mask short_step = tt * beta_cubed < P(0.04 * turn * turn);
    P u = select(short_step, series_guess(o), o.beta * P(dt) / P(gm));
    u = select(u > lo && u < hi, u, P(0.5) * (lo + hi));

    Mask pending = bound && !fallback;
    Terms<P> k{P(0.0), P(0.0), P(0.0), P(0.0), P(0.0), P(1.0), P(0.0)};
    for (int iteration = 0; iteration < halley_iterations && any(pending); ++iteration) {
        Mask wide;
        const Terms<P> at = terms_at(o, u, wide);
        fallback = fallback || (pending && wide);
        pending = pending && !wide;
        const Mask below = at.F < P(0.0);
        lo = select(pending && below, u, lo);
        hi = select(pending && !below, u, hi);
        const P ds = -at.F * at.radius / (at.radius * at.radius - P(0.5) * at.F * at.dradius);
        const Mask converged = pending && abs(ds) <= P(convergence) * abs(u);
        const Mask finished = pending && !converged && halley_step_final(o, at, u, ds);
        const auto take = [&](const Mask& where, const Terms<P>& from) {
            k.g0 = select(where, from.g0, k.g0);
            k.g1 = select(where, from.g1, k.g1);
            k.g2 = select(where, from.g2, k.g2);
            k.g3 = select(where, from.g3, k.g3);
            k.radius = select(where, from.radius, k.radius);
        };
        take(converged, at);
        if (any(finished)) {
            take(finished, terms_moved(o, at, ds));
        }
        pending = pending && !converged && !finished;
        const P next = u + ds;
        u = select(pending, select(next > lo && next < hi, next, P(0.5) * (lo + hi)), u);
    }
    fallback = fallback || pending;

    const P gm_lanes(gm);
    const P inverse_r = P(1.0) / k.radius;
    const P f_minus_1 = -gm_lanes * k.g2 * o.inverse_r0;
    const P g = P(dt) - gm_lanes * k.g3;
    const P fdot = -gm_lanes * k.g1 * o.inverse_r0 * inverse_r;
    const P gdot_minus_1 = -gm_lanes * k.g2 * inverse_r;
    const Mask moved = bound && !fallback;
    const LaneState<P> before = s;
    s.x = select(moved, before.x + (f_minus_1 * before.x + g * before.vx), before.x);
    s.y = select(moved, before.y + (f_minus_1 * before.y + g * before.vy), before.y);
    s.z = select(moved, before.z + (f_minus_1 * before.z + g * before.vz), before.z);
    s.vx = select(moved, before.vx + (fdot * before.x + gdot_minus_1 * before.vx), before.vx);
    s.vy = select(moved, before.vy + (fdot * before.y + gdot_minus_1 * before.vy), before.vy);
    s.vz = select(moved, before.vz + (fdot * before.z + gdot_minus_1 * before.vz), before.vz);
    return any(fallback) ? drift_detail::hand_over(gm, dt, s, bound, fallback) : bound;
}

}  // namespace tbres::TBRES_LANES_NS
