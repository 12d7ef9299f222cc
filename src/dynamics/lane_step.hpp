// The Wisdom-Holman step of a group of test particles in lanes (see
// TestParticles for the map and the stopping rules): kick (h/2), [jump],
// drift (h), [jump], kick (h/2), each lane's arithmetic the scalar map's,
// operation for operation. A lane that stops keeps the state it had then.
#pragma once

#include <cstdint>

#include "dynamics/lane_drift.hpp"
#include "dynamics/lane_group.hpp"
#include "dynamics/lane_pack.hpp"
#include "dynamics/lane_sample.hpp"

namespace tbres::TBRES_LANES_NS {

namespace step_detail {

// The lanes' values of a group from lane `first` on.
template <class P>
struct Lanes {
    LaneState<P> s;
    P ax, ay, az;
    P live, fate, planet, steps;
};

template <class P>
TBRES_LANES_INLINE Lanes<P> load_lanes(const LaneGroup& g, int first) {
    return {{P::load(g.x + first), P::load(g.y + first), P::load(g.z + first),
             P::load(g.vx + first), P::load(g.vy + first), P::load(g.vz + first)},
            P::load(g.ax + first),
            P::load(g.ay + first),
            P::load(g.az + first),
            P::load(g.live + first),
            P::load(g.fate + first),
            P::load(g.planet + first),
            P::load(g.steps + first)};
}

template <class P>
TBRES_LANES_INLINE void store_lanes(const Lanes<P>& l, LaneGroup& g, int first) {
    l.s.x.store(g.x + first);
    l.s.y.store(g.y + first);
    l.s.z.store(g.z + first);
    l.s.vx.store(g.vx + first);
    l.s.vy.store(g.vy + first);
    l.s.vz.store(g.vz + first);
    l.ax.store(g.ax + first);
    l.ay.store(g.ay + first);
    l.az.store(g.az + first);
    l.live.store(g.live + first);
    l.fate.store(g.fate + first);
    l.planet.store(g.planet + first);
    l.steps.store(g.steps + first);
}

// Stops the lanes of `where` as `how` after `steps` steps.
template <class P>
TBRES_LANES_INLINE void stop(Lanes<P>& l, const typename P::Mask& where, LaneStop how,
                             double steps) {
    l.fate = select(where, P(static_cast<double>(how)), l.fate);
    l.steps = select(where, P(steps), l.steps);
    l.live = select(where, P(0.0), l.live);
}

template <class P>
TBRES_LANES_INLINE typename P::Mask moving(const Lanes<P>& l) {
    return l.live > P(0.0);
}

// The acceleration of the live lanes at the step entry's planets: each
// planet's attraction, less the indirect term on fixed circles (test
// particles feel it; the democratic kick has none). A lane within a
// planet's Hill radius stops there with the first such planet, its
// acceleration left as it was.
template <class P>
TBRES_LANES_INLINE void accelerate(Lanes<P>& l, const LaneInputs& in, const double* entry,
                                   double steps) {
    const auto live = moving(l);
    const double* indirect = entry + 3 * in.planets;
    P ax = in.democratic ? P(0.0) : -P(indirect[0]);
    P ay = in.democratic ? P(0.0) : -P(indirect[1]);
    P az = in.democratic ? P(0.0) : -P(indirect[2]);
    auto hit = !live;
    auto encountered = live && !live;
    for (std::size_t j = 0; j < in.planets; ++j) {
        const P dx = P(entry[3 * j]) - l.s.x;
        const P dy = P(entry[3 * j + 1]) - l.s.y;
        const P dz = P(entry[3 * j + 2]) - l.s.z;
        const P r2 = dx * dx + dy * dy + dz * dz;
        const auto inside = !hit && r2 < P(in.hill_squared[j]);
        l.planet = select(inside, P(in.number[j]), l.planet);
        hit = hit || inside;
        encountered = encountered || inside;
        const P factor = P(in.gm[j]) / (r2 * sqrt(r2));
        ax += factor * dx;
        ay += factor * dy;
        az += factor * dz;
    }
    stop(l, encountered, LaneStop::planet_encounter, steps);
    const auto kept = moving(l);
    l.ax = select(kept, ax, l.ax);
    l.ay = select(kept, ay, l.ay);
    l.az = select(kept, az, l.az);
}

// The pericentre distance p / (1 + e) of each lane's orbit (e^2 = 1 - p beta).
template <class P>
TBRES_LANES_INLINE P pericentre(const LaneState<P>& s, double gm) {
    const P hx = s.y * s.vz - s.z * s.vy;
    const P hy = s.z * s.vx - s.x * s.vz;
    const P hz = s.x * s.vy - s.y * s.vx;
    const P gm_lanes(gm);
    const P p = (hx * hx + hy * hy + hz * hz) / gm_lanes;
    const P beta = P(2.0) / sqrt(s.x * s.x + s.y * s.y + s.z * s.z) -
                   (s.vx * s.vx + s.vy * s.vy + s.vz * s.vz) / gm_lanes;
    const P left = P(1.0) - p * beta;
    return p / (P(1.0) + sqrt(select(P(0.0) < left, left, P(0.0))));
}

template <class P>
TBRES_LANES_INLINE P radial(const LaneState<P>& s) {
    return s.x * s.vx + s.y * s.vy + s.z * s.vz;
}

template <class P>
TBRES_LANES_INLINE void kick(Lanes<P>& l, const P& half) {
    const auto live = moving(l);
    l.s.vx = select(live, l.s.vx + half * l.ax, l.s.vx);
    l.s.vy = select(live, l.s.vy + half * l.ay, l.s.vy);
    l.s.vz = select(live, l.s.vz + half * l.az, l.s.vz);
}

template <class P>
TBRES_LANES_INLINE void jump(Lanes<P>& l, const double* by) {
    const auto live = moving(l);
    l.s.x = select(live, l.s.x + P(by[0]), l.s.x);
    l.s.y = select(live, l.s.y + P(by[1]), l.s.y);
    l.s.z = select(live, l.s.z + P(by[2]), l.s.z);
}

// The sample of the live lanes, with heliocentric velocities (the sample
// entry's Sun offset added with interacting planets): once in many steps,
// so kept out of the step's loop.
template <class P>
[[gnu::noinline]] void sample(const Lanes<P>& l, const LaneInputs& in, const double* sample_entry,
                              int first, LaneSample& out) {
    LaneState<P> helio = l.s;
    if (in.democratic) {
        const double* offset = sample_entry + in.planets;
        helio.vx += P(offset[0]);
        helio.vy += P(offset[1]);
        helio.vz += P(offset[2]);
    }
    sample_lanes_at(in.central_gm, helio, moving(l), out, first);
}

// One step k of the block for the lanes.
template <class P>
TBRES_LANES_INLINE void step(Lanes<P>& l, const LaneInputs& in, const double* entry,
                             double steps_before) {
    const P half(0.5 * in.step);
    kick(l, half);
    if (in.democratic) {
        jump(l, entry + 3 * in.planets + 3);
    }
    const P h(in.step);
    const auto inbound = radial(l.s) * h < P(0.0);
    const auto live = moving(l);
    const auto bound = drift_lanes(in.central_gm, in.step, l.s, live);
    stop(l, live && !bound, LaneStop::escaped, steps_before);
    const auto passed = moving(l) && inbound && radial(l.s) * h >= P(0.0);
    if (any(passed)) {
        stop(l, passed && pericentre(l.s, in.central_gm) < P(in.encounter_radius),
             LaneStop::sun_encounter, steps_before);
    }
    if (in.democratic) {
        jump(l, entry + 3 * in.planets + 6);
    }
    accelerate(l, in, entry, steps_before + 1.0);
    kick(l, half);
}

}  // namespace step_detail

// The kernels over a whole group, P's lanes at a time.
template <class P>
void start_group(LaneGroup& group, const LaneInputs& in, const double* step_entry,
                 const double* sample_entry, LaneSampleSink& sink) {
    using namespace step_detail;
    LaneSample out{};
    out.sample = 0;
    out.planet_longitudes = sample_entry;
    for (int first = 0; first < lane_group_size; first += P::lanes) {
        const Lanes<P> l = load_lanes<P>(group, first);
        sample_lanes_at(in.central_gm, l.s, moving(l), out, first);
    }
    sink.take(out);
    for (int first = 0; first < lane_group_size; first += P::lanes) {
        Lanes<P> l = load_lanes<P>(group, first);
        if (in.democratic) {
            const double* offset = sample_entry + in.planets;
            const auto live = moving(l);
            l.s.vx = select(live, l.s.vx - P(offset[0]), l.s.vx);
            l.s.vy = select(live, l.s.vy - P(offset[1]), l.s.vy);
            l.s.vz = select(live, l.s.vz - P(offset[2]), l.s.vz);
        }
        accelerate(l, in, step_entry, 0.0);
        store_lanes(l, group, first);
    }
    group.steps_to_sample = in.sample_every;
    group.steps_done = 0;
}

template <class P>
void advance_group(LaneGroup& group, const LaneInputs& in, const LaneBlock& block,
                   LaneSampleSink& sink) {
    using namespace step_detail;
    constexpr int packs = lane_group_size / P::lanes;
    group.steps_done = block.first_step + block.steps;
    bool any_live = false;
    for (const double live : group.live) {
        any_live = any_live || live > 0.0;
    }
    if (!any_live) {
        return;
    }
    Lanes<P> l[packs];
    for (int i = 0; i < packs; ++i) {
        l[i] = load_lanes<P>(group, i * P::lanes);
    }
    for (std::int64_t k = 0; k < block.steps; ++k) {
        const double* entry = block.step_data + static_cast<std::size_t>(k) * in.step_stride;
        const double steps_before = static_cast<double>(block.first_step + k);
        for (int i = 0; i < packs; ++i) {
            step(l[i], in, entry, steps_before);
        }
        if (--group.steps_to_sample > 0) {
            continue;
        }
        group.steps_to_sample = in.sample_every;
        const std::int64_t index = (block.first_step + k + 1) / in.sample_every;
        LaneSample out{};
        out.sample = index;
        out.planet_longitudes =
            block.sample_data +
            static_cast<std::size_t>(index - block.first_sample) * in.sample_stride;
        for (int i = 0; i < packs; ++i) {
            sample(l[i], in, out.planet_longitudes, i * P::lanes, out);
        }
        sink.take(out);
    }
    for (int i = 0; i < packs; ++i) {
        store_lanes(l[i], group, i * P::lanes);
    }
}

template <class P>
void drift_group(LaneGroup& group, double gm, double dt, double* bound) {
    using namespace step_detail;
    for (int first = 0; first < lane_group_size; first += P::lanes) {
        Lanes<P> l = load_lanes<P>(group, first);
        select(drift_lanes(gm, dt, l.s, moving(l)), P(1.0), P(0.0)).store(bound + first);
        store_lanes(l, group, first);
    }
}

}  // namespace tbres::TBRES_LANES_NS
