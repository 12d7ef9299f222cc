#pragma once

#include <cstddef>
#include <cstdint>

#include "dynamics/vector3.hpp"

namespace tbres {

// Test particles are stepped lane_group_size at a time, as a struct of
// arrays: each array holds one quantity of the group's particles, lane by
// lane, so that a vector of the processor holds one quantity of several
// particles. A lane's arithmetic never mixes with another lane's, so a
// particle's bits do not depend on the group it is in, on its lane or on
// the path (instruction set) that steps the group.
inline constexpr int lane_group_size = 16;

// How a lane's particle stopped, as the number kept in LaneGroup::fate.
enum class LaneStop : int { moving = 0, escaped = 1, planet_encounter = 2, sun_encounter = 3 };

struct alignas(64) LaneGroup {
    // Heliocentric position; heliocentric velocity on fixed circles,
    // barycentric with interacting planets.
    double x[lane_group_size], y[lane_group_size], z[lane_group_size];
    double vx[lane_group_size], vy[lane_group_size], vz[lane_group_size];
    // The acceleration at the end of the last step (the next step's first kick).
    double ax[lane_group_size], ay[lane_group_size], az[lane_group_size];
    // 1 while the lane's particle moves; 0 once stopped, and for an empty lane.
    double live[lane_group_size];
    // Once stopped: how (LaneStop), the planet of an encounter, and the
    // steps it had taken.
    double fate[lane_group_size];
    double planet[lane_group_size];
    double steps[lane_group_size];
    // Steps to go to the next sample (every live lane samples together), and
    // the run's steps the group has been moved through.
    std::int64_t steps_to_sample;
    std::int64_t steps_done;
};

// Puts the position and velocity of `state` into lane `lane` of `group`;
// nothing else of the lane changes.
inline void put_state(LaneGroup& group, int lane, const StateVector& state) {
    group.x[lane] = state.position.x;
    group.y[lane] = state.position.y;
    group.z[lane] = state.position.z;
    group.vx[lane] = state.velocity.x;
    group.vy[lane] = state.velocity.y;
    group.vz[lane] = state.velocity.z;
}

// What the lanes' kernels read of the planets and the run: plain numbers and
// the track's arrays (see TrackBlock for their layout).
struct LaneInputs {
    bool democratic;  // interacting planets: the jumps, barycentric velocities
    std::size_t planets;
    const double* gm;            // per planet
    const double* hill_squared;  // per planet, au^2
    const double* number;        // per planet, its number
    double central_gm;
    double encounter_radius;  // au
    double step;              // time units
    std::int64_t sample_every;
    std::size_t step_stride;    // doubles per step entry
    std::size_t sample_stride;  // doubles per sample entry
};

// One block of the track, as the kernels read it.
struct LaneBlock {
    const double* step_data;
    std::int64_t first_step;
    std::int64_t steps;
    const double* sample_data;
    std::int64_t first_sample;
};

// A sample of a group's live lanes, handed to the group's owner: each
// lane's a, and the directions (cosine, sine) of its mean longitude, its
// longitude of perihelion and its node, from its heliocentric state. A
// lane marked `elements` (an orbit inclined 90 degrees or more, whose
// directions are not made in lanes) has its heliocentric state given
// instead, for the owner to take its angles from the full elements.
struct alignas(64) LaneSample {
    std::int64_t sample;              // the run's index of the sample (0 at time 0)
    const double* planet_longitudes;  // the track's sample entry
    double live[lane_group_size];
    double a[lane_group_size];
    double lambda_cos[lane_group_size], lambda_sin[lane_group_size];
    double varpi_cos[lane_group_size], varpi_sin[lane_group_size];
    double node_cos[lane_group_size], node_sin[lane_group_size];
    double elements[lane_group_size];
    double x[lane_group_size], y[lane_group_size], z[lane_group_size];
    double vx[lane_group_size], vy[lane_group_size], vz[lane_group_size];
};

// Receives a group's samples.
class LaneSampleSink {
public:
    virtual void take(const LaneSample& sample) = 0;

protected:
    ~LaneSampleSink() = default;
};

// A path's kernels. start: the group's first sample at time 0 (its state
// heliocentric), then, with interacting planets, its velocities made
// barycentric by the sample entry's Sun offset, and its first acceleration
// from the step entry at time 0 (a lane within a planet's Hill radius stops
// there). advance: the group through the block's steps. drift: the Kepler
// drift alone of the group's live lanes by dt about a centre of GM gm
// (bound[lane] 1 where the orbit was elliptic and moved, else 0), for
// measurement and tests.
struct LaneKernels {
    void (*start)(LaneGroup& group, const LaneInputs& inputs, const double* step_entry,
                  const double* sample_entry, LaneSampleSink& sink);
    void (*advance)(LaneGroup& group, const LaneInputs& inputs, const LaneBlock& block,
                    LaneSampleSink& sink);
    void (*drift)(LaneGroup& group, double gm, double dt, double* bound);
};

}  // namespace tbres
