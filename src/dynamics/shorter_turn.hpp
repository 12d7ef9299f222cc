#pragma once

#include <cmath>

#include "core/constants.hpp"

namespace tbres {

// The turn (radians, in [-pi, pi]) from an angle `from` to an angle `to`
// taken the shorter way round: how an angle sampled at least twice a turn is
// followed through whole turns (unwrapped). `from` may be the previous value
// as sampled or already unwrapped; the turn is the same up to rounding.
//   shorter_turn(3.1, -3.1) -> 0.0832 (through pi, not back through 0)
inline double shorter_turn(double from, double to) { return std::remainder(to - from, two_pi); }

}  // namespace tbres
