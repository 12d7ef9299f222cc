#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dynamics/verification_grid.hpp"

namespace tbres::cli {

// The particles' rows that verify wrote as csv are read back by a continued
// run (lines of the columns of frontend::particle_columns()): every real is
// in the shortest form that reads back as the same double, so each row is
// the one written, bit for bit, and the run sums them up with the rows it
// computes.

// One particle's row read from its csv line (without its line feed), or
// what keeps the line from being one: a field count, a real that is not
// one, a fate that is none of those written:
//   "its field fate is 'Completed', which is not a fate this run writes (completed,
//    escaped, planet_encounter or sun_encounter)"
struct ReadParticleRow {
    std::optional<VerificationRow> row;
    std::string fault;
};
ReadParticleRow particle_row_of(std::string_view line);

// What keeps `row` from being one that a verification of `settings` about
// a table of `planets` companions computes at grid point `point`, or
// nothing: its a0 and sigma0 must be the point's, bit for bit, and its
// other fields must go together as the integration makes them (a centre in
// [0, 360) and an amplitude in [0, 180] when librating, both NaN when not;
// a fraction that is a whole number of the run's windows; a completed run's
// years, or fewer for a particle stopped early; the planet of an encounter
// and 0 without one; finite a above 0).
//   "its a0 and sigma0 are not the grid's point 12 (a0 2.9003, sigma0 45)"
std::optional<std::string> particle_row_fault(const VerificationRow& row, const GridPoint& point,
                                              std::size_t index,
                                              const VerificationSettings& settings,
                                              std::int32_t planets);

}  // namespace tbres::cli
