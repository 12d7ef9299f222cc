#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "dynamics/planet_track.hpp"

namespace tbres {

// The heliocentric true longitudes (radians, in the reference plane: the
// angle of the position's x and y) of a track's planets at every step of a
// run, unwrapped (each step taken the shorter way round, which needs fewer
// than half a turn per step), from the track's start. Fills
// longitudes[j][k] for planet j at step k = 0 (the start) .. steps.
std::vector<std::vector<double>> track_longitudes(PlanetTrack& track, std::int64_t steps);

// The least-squares slope of y against its index 0, 1, 2, ...
double least_squares_slope(std::span<const double> y);

}  // namespace tbres
