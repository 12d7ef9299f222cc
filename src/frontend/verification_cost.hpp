#pragma once

#include <cstdint>
#include <string>

#include "dynamics/verification_grid.hpp"

namespace tbres::frontend {

// What a verification costs, known before it runs, so that a run too large
// for the machine is refused and a long one announced.

// The bytes a run holds for each particle of its grid to the end: its grid
// point, its row (kept for the summary) and the row once more (Python's
// table, a cluster's messages).
inline constexpr std::uint64_t bytes_per_particle =
    sizeof(GridPoint) + 2 * sizeof(VerificationRow);

// Particle-steps a second on one thread, measured with
// bench/dynamics_bench's ParticleSteps (Jupiter and Saturn on fixed
// circles: 8.7 million; the eight planets interacting: 6.6 million, taken
// for the interacting pair too).
double particle_steps_per_second(PlanetModel model);

// The particle-steps of the grid: every particle's run, and for a mean
// starting a its three trial runs of calibration_years.
double particle_steps(const VerificationSettings& settings);

// The seconds the grid is estimated to take on `threads` threads.
double estimated_seconds(const VerificationSettings& settings, unsigned threads);

// "3 h 20 min", "2.5 days": a duration of seconds in the unit a reader
// takes in.
std::string duration_text(double seconds);

// Throws InvalidInput when a grid of `particles` would hold more than
// `memory` bytes (the machine's; 0 when unknown, which refuses nothing),
// naming `grid` (the options that made it) and the bound:
//   "--a-points 10001 and --sigma-points 3600 make 36003600 particles, whose rows would
//    need 7.5 GB, more than this machine's 2.0 GB: at most 9520000 particles here"
void check_grid_memory(std::uint64_t particles, std::uint64_t memory, const std::string& grid);

}  // namespace tbres::frontend
