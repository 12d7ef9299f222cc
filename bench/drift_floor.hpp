// The floor under the lanes' drift: the least a universal-variable drift of
// a short step can do, in the lanes of a path: the third-order first
// guess, one Halley evaluation (the Stumpff series once) and the Taylor
// finish, then the new state, with no bracket, no convergence test and no
// fallback. It agrees with a converged drift to about 1e-16 for the main
// belt at 0.05 years; it is no drift to integrate with, only the measure of
// what the real one costs beyond it.
#pragma once

#include "dynamics/lane_drift.hpp"

namespace tbres::TBRES_LANES_NS {

template <class P>
void floor_drift(double gm, double dt, LaneState<P>& s) {
    using namespace drift_detail;
    DriftOrbit<P> o{gm, P(), P(), P(), P(), dt};
    o.r0 = sqrt(s.x * s.x + s.y * s.y + s.z * s.z);
    o.eta = s.x * s.vx + s.y * s.vy + s.z * s.vz;
    o.inverse_r0 = P(1.0) / o.r0;
    o.beta = P(2.0 * gm) * o.inverse_r0 - (s.vx * s.vx + s.vy * s.vy + s.vz * s.vz);
    const P u = series_guess(o);
    typename P::Mask wide;
    const Terms<P> at = terms_at(o, u, wide);
    const P ds = -at.F * at.radius / (at.radius * at.radius - P(0.5) * at.F * at.dradius);
    const Terms<P> k = terms_moved(o, at, ds);
    const P gm_lanes(gm);
    const P inverse_r = P(1.0) / k.radius;
    const P f_minus_1 = -gm_lanes * k.g2 * o.inverse_r0;
    const P g = P(dt) - gm_lanes * k.g3;
    const P fdot = -gm_lanes * k.g1 * o.inverse_r0 * inverse_r;
    const P gdot_minus_1 = -gm_lanes * k.g2 * inverse_r;
    const LaneState<P> b = s;
    s.x = b.x + (f_minus_1 * b.x + g * b.vx);
    s.y = b.y + (f_minus_1 * b.y + g * b.vy);
    s.z = b.z + (f_minus_1 * b.z + g * b.vz);
    s.vx = b.vx + (fdot * b.x + gdot_minus_1 * b.vx);
    s.vy = b.vy + (fdot * b.y + gdot_minus_1 * b.vy);
    s.vz = b.vz + (fdot * b.z + gdot_minus_1 * b.vz);
}

// `steps` floor drifts of each lane of a group, step by step, the group's
// lanes P's at a time.
template <class P>
void floor_drifts(LaneGroup& group, double gm, double dt, long steps) {
    constexpr int packs = lane_group_size / P::lanes;
    LaneState<P> s[packs];
    for (int i = 0; i < packs; ++i) {
        const int f = i * P::lanes;
        s[i] = {P::load(group.x + f),  P::load(group.y + f),  P::load(group.z + f),
                P::load(group.vx + f), P::load(group.vy + f), P::load(group.vz + f)};
    }
    for (long k = 0; k < steps; ++k) {
        for (int i = 0; i < packs; ++i) {
            floor_drift(gm, dt, s[i]);
        }
    }
    for (int i = 0; i < packs; ++i) {
        const int f = i * P::lanes;
        s[i].x.store(group.x + f);
        s[i].y.store(group.y + f);
        s[i].z.store(group.z + f);
        s[i].vx.store(group.vx + f);
        s[i].vy.store(group.vy + f);
        s[i].vz.store(group.vz + f);
    }
}

}  // namespace tbres::TBRES_LANES_NS
