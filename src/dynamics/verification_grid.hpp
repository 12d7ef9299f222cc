#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "dynamics/particle_integrator.hpp"
#include "dynamics/planet_model.hpp"
#include "dynamics/planet_system.hpp"
#include "core/planets.hpp"
#include "core/resonance.hpp"
#include "core/strength.hpp"

namespace tbres {

// J2000.0, the TT Julian date the solar-system model starts from.
inline constexpr double j2000 = 2451545.0;

// What a grid's starting a is.
enum class StartingA {
    // The particle's mean a over its first calibration_years: its starting
    // osculating a is found by three trial runs of that length (the
    // osculating a first, then one correction by the difference, then one
    // by the secant through the two trials). Inside a resonance that holds
    // the mean a (a strong two-body one, say) the mean hardly follows the
    // start (the secant's slope is below 0.5, against about 1.1 outside):
    // the particle then keeps the trial start whose mean came nearer; one
    // stopped in a trial, or scattered more than 5 % from a0, keeps the start
    // it had. Heliocentric osculating a
    // differs from the mean by up to about 0.01 au in the main belt, by the
    // particle's phase with the planets (the Sun's reflex motion), which
    // would put each starting sigma's zone somewhere else; the mean a is
    // what the resonance's location and strength refer to.
    mean,
    // The starting heliocentric osculating a itself.
    osculating,
};

// The length (years, about the Sun's planets) of the trial runs that find a
// mean starting a (StartingA::mean); a run on a shorter time scale shrinks it.
inline constexpr double default_calibration_years = 500.0;

// A verification: particles on a grid of starting a around a resonance's
// location times starting critical angles, integrated and judged.
//
// Starting conditions. Particle (i, j) has heliocentric osculating a0 =
// location + a_span * (i - h) / h for i = 0 .. a_points - 1, h =
// (a_points - 1) / 2 (so the location itself is the middle point), the
// orbit's e, inc, argper and the node (degrees), and the starting
// sigma0 = j * 360 / sigma_points degrees, j = 0 .. sigma_points - 1, which
// fixes its mean longitude:
//   lambda = (sigma0 - k1 lambda1 - k2 lambda2 + (k0 + k1 + k2) varpi) / k0,
// varpi = node + argper, lambda1 and lambda2 the planets' mean longitudes
// at the start: 0 on the circular models, their J2000 values on the
// solar-system model. (The other k0 - 1 solutions for lambda are the same
// resonant configuration shifted by whole turns of sigma / k0; the one
// above is taken.) The circular models' planets are in the reference
// plane and the solar-system model's frame is the ecliptic J2000; inc and
// node are measured from them.
struct VerificationSettings {
    Resonance resonance;                      // planets p1 < p2, k0, k1, k2 and the location (au)
    Orbit orbit;                              // e, inc, argper (degrees)
    double node = 0.0;                        // degrees
    double a_span = 0.0;                      // au, above 0 and below the location
    std::int32_t a_points = 81;               // odd, 1 .. max_a_points
    std::int32_t sigma_points = 8;            // 1 .. max_sigma_points
    PlanetModel model = PlanetModel::circular;
    std::vector<std::int32_t> other_planets;  // circular models: more planets on circles
    IntegrationSettings run;                  // defaults: 1e5 years in steps of 0.05
    StartingA starting_a = StartingA::mean;
    double calibration_years = default_calibration_years;  // trial runs of a mean starting a
};

inline constexpr std::int32_t max_a_points = 10001;
inline constexpr std::int32_t max_sigma_points = 3600;

// One starting point of the grid.
struct GridPoint {
    double a0;      // au
    double sigma0;  // degrees
};

// Throws InvalidInput for a resonance the strength would refuse (planets,
// coefficients, e, angles), a location that is not finite and above 0, a
// node that is not finite, an a_span outside (0, location), a_points even
// or outside 1 .. max_a_points, sigma_points outside 1 .. max_sigma_points,
// other planets named with the solar-system model or repeating the pair, a
// step above solar_system_max_step_years with the solar-system model,
// run settings that plan_run refuses, or (for a mean starting a) a
// calibration_years that is not finite, above 0 and at most run.years.
void check_verification(const VerificationSettings& settings);

// The years over which interacting planets' mean motions are measured for
// the grid's centre (about eleven periods of Jupiter and Saturn's great
// inequality, the largest term in their longitudes).
inline constexpr double centre_years = 1e4;

// The planets of the settings' model (the pair first on the circular ones;
// circular-interacting's started so that their integrated mean motions are
// the table's, see fitted_circles; the solar-system model fitted to the
// run's step, see fitted_solar_system).
PlanetSystem verification_system(const PlanetTable& planets, const VerificationSettings& settings);

// The a at the middle of the grid: the resonance's location for the
// planets of `system`. On fixed circles it is the settings' location;
// otherwise resonance_location() with the planets' mean_motions() over
// centre_years in the run's step.
double grid_centre(const PlanetSystem& system, const VerificationSettings& settings);

// The grid's points about `centre` in particle order: a0 ascending, and at
// each a0 sigma0 ascending (particle i * sigma_points + j is point (i, j)).
std::vector<GridPoint> grid_points(const VerificationSettings& settings, double centre);

// What every part of a verification shares, made once (for the solar-system
// model about a second: the planets' fit and their mean motions): the
// planets, the grid's centre and its points.
struct VerificationGrid {
    PlanetSystem system;
    double centre;  // au
    std::vector<GridPoint> points;
};

// Throws InvalidInput for settings that check_verification refuses.
VerificationGrid verification_grid(const PlanetTable& planets, const VerificationSettings& settings);

// The particle starting at a grid point of the settings with starting
// osculating semi-major axis `osculating_a` (au), in `system`, judged on the
// resonance's angle.
ParticleStart grid_particle(const PlanetSystem& system, const VerificationSettings& settings,
                            const GridPoint& point, double osculating_a);

// One particle of a verification.
struct VerificationRow {
    double a0;                         // au, the grid's starting a
    double sigma0;                     // degrees
    double a0_osculating;              // au, the starting heliocentric osculating a
    bool librating;                    // the whole run librates
    std::optional<double> centre;      // degrees in [0, 360), when librating
    std::optional<double> amplitude;   // degrees, when librating
    double a_mean;                     // au, the mean osculating a of the run
    double fraction;                   // of the run's windows that librate
    ParticleFate fate;
    std::int32_t encounter_planet;     // the planet of a planet_encounter, else 0
    double years;                      // how long the particle was integrated
    bool librating_first_half;         // the run's first half librates

    friend bool operator==(const VerificationRow&, const VerificationRow&) = default;
};

VerificationRow verification_row(const GridPoint& point, double osculating_a,
                                 const ParticleOutcome& outcome);

// What the rows of a verification say together. Empty optionals when no
// particle librates.
struct VerificationSummary {
    std::int64_t librating_particles = 0;
    // Particles whose run's first half librates: more than librate over the
    // whole run when the zone is losing particles.
    std::int64_t first_half_librating_particles = 0;
    std::optional<double> centre_sigma;  // degrees: circular mean of the librating particles' centres
    std::optional<double> centre_a;      // au: mean of the librating particles' a_mean
    // The width of the librating zone: at each starting sigma0, the largest
    // minus the smallest a0 of a librating particle; the largest of these
    // (the first sigma0 of the grid on a tie), with its a0 range and sigma0.
    std::optional<double> width;         // au
    std::optional<double> a_min;         // au
    std::optional<double> a_max;         // au
    std::optional<double> width_sigma;   // degrees
    // The islands of libration: the librating particles' centres taken round
    // the circle and cut wherever two neighbours lie more than island_gap
    // apart; each island's centre (degrees in [0, 360): the centre of its
    // particle of smallest amplitude, the nearest to the equilibrium, since
    // the middle of a wide libration's range leans off it where the term is
    // not symmetric about it) and particle count, by centre ascending. One
    // island for most resonances; the 1:1's tadpoles about L4 and L5 are two
    // (and horseshoes about 180 degrees a third), which one circular mean
    // over all would put near 0 or 180.
    std::vector<double> island_centres;
    std::vector<std::int64_t> island_particles;

    friend bool operator==(const VerificationSummary&, const VerificationSummary&) = default;
};

// The widest gap (degrees) between neighbouring centres of one island.
inline constexpr double island_gap = 30.0;

// The centre (degrees) of the summary's island of rank `rank` by particles,
// most first (the lower centre on a tie); nothing beyond its islands.
//   islands at 60.3 (40 particles), 180 (3) and 299.7 (41): rank 0 -> 299.7,
//   rank 1 -> 60.3, rank 3 -> nothing.
std::optional<double> ranked_island_centre(const VerificationSummary& summary,
                                           std::size_t rank);

// The summary of any rows (all of a grid's, in any order; rows of the same
// starting sigma0 are those with the same double).
VerificationSummary summarise(std::span<const VerificationRow> rows);

// Integrates particles first .. first + count - 1 of `grid` (as
// grid_points orders them; made by verification_grid() from the same
// settings) and returns their rows in that order, so that a run can be
// split over processes or resumed: each row is the same whatever the split.
// poll and progress as in ParticleIntegrator::integrate (the steps counted
// include the trial runs of a mean starting a). Throws InvalidInput for bad
// settings (check_verification) or a range beyond the grid.
std::vector<VerificationRow> verify_particles(ParticleIntegrator& integrator,
                                              const VerificationGrid& grid,
                                              const VerificationSettings& settings,
                                              std::size_t first, std::size_t count,
                                              const ParticleIntegrator::Poll& poll = {},
                                              const ParticleIntegrator::Progress& progress = {});

}  // namespace tbres
