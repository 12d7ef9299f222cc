#pragma once

#include "dynamics/lane_group.hpp"
#include "dynamics/lane_path.hpp"

namespace tbres {

// The floor drifts (drift_floor.hpp) of a group on a path the processor has.
using FloorDrifts = void (*)(LaneGroup& group, double gm, double dt, long steps);
FloorDrifts floor_drifts_on(LanePath path);

}  // namespace tbres
