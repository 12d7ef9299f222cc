#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "dynamics/critical_angle.hpp"
#include "dynamics/libration.hpp"
#include "dynamics/orbital_elements.hpp"
#include "dynamics/planet_system.hpp"
#include "dynamics/lane_path.hpp"
#include "dynamics/test_particles.hpp"

namespace tbres {

class WorkPool;

// The length, step and sampling of a run, in Julian years.
struct IntegrationSettings {
    double years = 1e5;          // the run's length
    double step_years = 0.05;    // the map's step
    double sample_years = 1.0;   // the angles are sampled this often (a whole number of steps)
    double filter_years = 20.0;  // the running mean's length (a whole number of samples)
    std::int32_t windows = 10;   // windows of the run judged apart (see LibrationCriterion)
    bool keep_filtered = false;  // keep each angle's filtered series in the outcome
};

// The settings in steps and samples.
struct RunPlan {
    double step;                     // time units
    std::int64_t steps;              // years / step_years, rounded to nearest
    std::int64_t sample_every;       // sample_years / step_years rounded, at least 1
    std::int64_t samples;            // steps / sample_every + 1 (one at time 0)
    LibrationCriterion criterion;    // samples_per_bin: filter_years in samples, rounded, at least 1
};

// The largest number of steps a run may have (10^6 years at 0.001 years).
inline constexpr std::int64_t max_run_steps = 1000000000;

// Throws InvalidInput unless years, step_years, sample_years and
// filter_years are finite and above 0, the run has 1 to max_run_steps
// steps, windows is at least 1, and the run holds at least one filter
// length per window.
// Example: 1e5 years at 0.05 -> 2000000 steps, a sample every 20 steps,
// 100001 samples, bins of 20 samples (20 years), 10 windows.
RunPlan plan_run(const IntegrationSettings& settings);

// A particle to integrate: its heliocentric osculating elements at the
// system's time 0, in the system's frame, and the angles to judge.
struct ParticleStart {
    OrbitalElements elements;
    std::vector<CriticalAngle> angles;
};

// What became of one particle.
struct ParticleOutcome {
    ParticleFate fate;
    std::int32_t encounter_planet;  // the planet of a planet_encounter, else 0
    double years;                   // how long it was integrated
    double a_mean;                  // au: the mean of its sampled osculating a
    std::vector<AngleVerdict> verdicts;        // one per angle, in order
    std::vector<std::vector<double>> filtered; // each angle's filtered series, when kept
    // When kept: the mean of the osculating a (au) over the same bins as the
    // angles' filtered series, one value per bin (a bin of samples_per_bin
    // samples; leftover samples that fill no bin are not used).
    std::vector<double> filtered_a;

    friend bool operator==(const ParticleOutcome&, const ParticleOutcome&) = default;
};

// Integrates massless particles under a planetary system on a fixed set of
// threads, and judges their angles.
//
// The method. The Wisdom-Holman map (J. Wisdom & M. Holman 1991, "Symplectic
// maps for the n-body problem", AJ 102, 1528), second order, kick (h/2),
// drift (h), kick (h/2), in the units of nbody_units.hpp:
//  - planets on fixed circles: the particle in heliocentric coordinates,
//    kicked by each planet's direct and indirect terms (the disturbing
//    function the strength averages), the planets where their circles put
//    them at each step's ends;
//  - interacting planets: democratic heliocentric coordinates (M. J. Duncan,
//    H. F. Levison & M. H. Lee 1998, AJ 116, 2067) for the planets and the
//    particles alike, with the Sun's motion as the jumps (PlanetTrack);
//  - the drift: Gauss's f and g functions in universal variables with
//    Stumpff functions (J. M. A. Danby 1988, "Fundamentals of Celestial
//    Mechanics", ch. 6; as in H. Rein & D. Tamayo 2015, MNRAS 452, 376),
//    Halley's iteration from a third-order guess, kept in a bracket, with
//    bisection as the fallback (kepler_drift);
//  - a particle is stopped, and reported, when its orbit stops being
//    elliptic (e >= 1), its perihelion passes within 0.005 au of the Sun, or
//    it is within a planet's Hill radius at the end of a step
//    (TestParticles); the map is not accurate there;
//  - no symplectic corrector: halving the step, which divides the error by
//    four, changed none of the 8424 verdicts of the 13 strongest
//    Jupiter-Saturn resonances of the main belt on the default grids
//    (bench/verification_span --halve-step yes), and 1 of the 20736 of the
//    16 strongest on grids as wide as the resonant term's forecast
//    (bench/verification_table --halve-step yes), so a corrector would not
//    change what the runs are for.
// The step's error is second order: over 10^5 years at 0.05 years the
// planets' energy (solar-system model) keeps to 8.5e-7 and a main-belt
// particle's Jacobi constant (Jupiter on its circle) to 5e-7
// (bench/integrator_accuracy).
//
// The work. The run goes in blocks of block_steps steps: the planets' track
// of a block is computed once (by one thread, while the particles move
// through the block before it), then the particles move through the block
// in lanes, a group of lane_group_size per task; a particle's arithmetic
// depends only on its start and the track, never on the thread or the path
// that runs it or its neighbours, so every outcome is bit-identical for any
// number of threads, on every run and every path, and whatever other
// particles are integrated with it or in which order. Each worker runs in
// the default floating-point environment.
class ParticleIntegrator {
public:
    using Poll = std::function<void()>;
    using Progress = std::function<void(std::int64_t steps_done, std::int64_t steps)>;

    static constexpr std::chrono::milliseconds poll_interval{100};
    static constexpr std::int64_t block_steps = 1024;

    // thread_count 0 means one thread per processor this process may run on.
    // At most threads_per_processor per processor (capped_thread_count). The
    // particles are stepped on `path` (every path gives the same bits);
    // throws InvalidInput for a path this processor cannot run.
    explicit ParticleIntegrator(unsigned thread_count = 0, LanePath path = best_lane_path());
    ParticleIntegrator(const ParticleIntegrator&) = delete;
    ParticleIntegrator& operator=(const ParticleIntegrator&) = delete;
    ~ParticleIntegrator();

    unsigned thread_count() const;
    LanePath lane_path() const { return path_; }

    // Integrates the particles for the run and returns their outcomes in the
    // particles' order. poll() and progress(steps done, steps of the run) are
    // called on the calling thread before the run, at least every
    // poll_interval during it, and progress once more at its end; an
    // exception thrown by either stops the run: no task of
    // the call runs any more when integrate() leaves with it. Throws
    // InvalidInput for bad settings (plan_run), elements (state_from_elements)
    // or angles (bind_angle) before anything is integrated. Not re-entrant:
    // one call at a time per integrator.
    std::vector<ParticleOutcome> integrate(const PlanetSystem& system,
                                           std::span<const ParticleStart> particles,
                                           const IntegrationSettings& settings,
                                           const Poll& poll = {}, const Progress& progress = {});

private:
    std::unique_ptr<WorkPool> pool_;
    LanePath path_;
};

}  // namespace tbres
