#pragma once

#include <string_view>
#include <vector>

#include "dynamics/verification_grid.hpp"
#include "frontend/columns.hpp"
#include "frontend/result_row.hpp"
#include "frontend/verification_verdict.hpp"

namespace tbres::frontend {

inline constexpr std::string_view years_unit = "yr";

// "completed", "escaped", "planet_encounter", "sun_encounter".
std::string_view fate_name(ParticleFate fate);

// The columns of verify, one row per particle in the grid's order (a0
// ascending, then sigma0):
//   a0,sigma0,a0_osculating,librating,centre,amplitude,a_mean,fraction,fate,
//   encounter_planet,years
// a0 the grid's starting a (au; the particle's mean a over its first
// calibration years), sigma0 the starting critical angle (degrees),
// a0_osculating the heliocentric osculating a it was started with (au),
// librating whether the whole run librates, centre and amplitude of the
// libration (degrees; NaN when it does not librate), a_mean the mean
// osculating a of the run (au), fraction the share of the run's windows
// that librate, fate how the run ended, encounter_planet the planet of a
// planet_encounter (else 0), and years how long it was integrated.
const std::vector<Column<VerificationRow>>& particle_columns();

// The summary of a verification (judge_verification()), after its rows:
//   librating_particles,centre_sigma,centre_a,width,a_min,a_max,width_sigma,
//   [islands,island_centre,second_island_centre,]run_floor,edge,trust
// librating_particles the number that librate; when any does, centre_sigma
// the circular mean of their centres (degrees), centre_a the mean of their
// a_mean (au), width the largest range of a0 (au) of librating particles of
// one starting sigma0, which is width_sigma (degrees), and a_min and a_max
// its ends (au); NaN when none librates. With `islands` (the verification of
// a two-body resonance, whose librations may fall into islands, as the 1:1's
// about L4 and L5) then islands,island_centre,second_island_centre: how
// many islands (VerificationSummary::island_centres), the centre of the one
// of most particles and of the next (the first in sigma on a tie), NaN when
// there are none or only one. Then run_floor the run's floor (au), edge the
// librating particles at the grid's first or last a,
// first_half_librating_particles those whose run's first half librates,
// trust what the verdict can be taken for (measured, edge, below_floor,
// short or eroding).
const std::vector<Column<VerificationVerdict>>& summary_columns(bool islands = false);

// The columns survey --verify adds to each row, from its verdict:
//   nbody_librating_particles,nbody_centre,nbody_centre_a,nbody_width,
//   nbody_run_floor,nbody_trust,nbody_years
// (librating_particles, centre_sigma, centre_a, width, run_floor and trust,
// and the years each resonance's particles ran; for a two-body row
// nbody_centre is island_centre, its largest island's).
std::vector<Column<ResultRow>> nbody_columns();

// The columns bodies --verify adds to each row, from its body verdict:
//   nbody_librating,nbody_centre,nbody_amplitude,nbody_fraction,nbody_kind,
//   nbody_trust
// nbody_librating whether the row's critical angle librates over the whole
// of the body's run, nbody_centre and nbody_amplitude the libration's centre
// and amplitude (degrees; NaN when it does not), nbody_fraction the share of
// the run's windows that librate on their own (a temporary capture),
// nbody_kind libration, transient or circulation (angle_kind()), and
// nbody_trust measured or short (body_trust()).
std::vector<Column<ResultRow>> body_verdict_columns();

}  // namespace tbres::frontend
