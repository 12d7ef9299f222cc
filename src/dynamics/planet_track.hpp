#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "dynamics/lane_group.hpp"
#include "dynamics/lane_path.hpp"
#include "dynamics/planet_system.hpp"
#include "dynamics/vector3.hpp"

namespace tbres {

// What the particles need of the planets over a run of steps. It is the
// same for every particle, so it is computed once per step (and, for
// interacting planets, integrated once) and read by all of them.
//
// Per step, at the step's end: each planet's position (3 doubles per
// planet), the indirect acceleration sum_j m_j r_j / |r_j|^3 (3; zero for
// interacting planets, whose indirect terms are in the jumps), and the
// democratic-heliocentric jumps before and after the Kepler drift (3 + 3:
// (h/2) times the planets' total barycentric momentum over the Sun's mass;
// zero for fixed circles). Per sample: each planet's mean longitude
// (radians) and the Sun's barycentric velocity with its sign changed, which
// turns a particle's barycentric velocity into its heliocentric one (zero
// for fixed circles, whose particles' velocities are heliocentric).
struct TrackBlock {
    std::int64_t first_step = 0;    // the run's index of the block's first step
    std::int64_t steps = 0;         // steps in the block
    std::int64_t first_sample = 0;  // the run's index of the block's first sample
    std::int64_t samples = 0;       // samples taken at the ends of the block's steps
    std::vector<double> step_data;
    std::vector<double> sample_data;
    // Per sample, the direction (cos, sin) of the planets' part of each
    // critical angle of the particles moved through the block (filled by
    // TestParticles::fill_planet_terms).
    std::vector<double> planet_terms;
};

// The layout of TrackBlock's data for a system of `planets` planets.
struct TrackLayout {
    std::size_t planets;
    std::size_t indirect() const { return 3 * planets; }
    std::size_t jump_before() const { return 3 * planets + 3; }
    std::size_t jump_after() const { return 3 * planets + 6; }
    std::size_t step_stride() const { return 3 * planets + 9; }
    std::size_t sun_offset() const { return planets; }
    std::size_t sample_stride() const { return planets + 3; }
};

// Produces the planets' track of a run, block after block, from time 0 with
// a step `step` (time units; negative runs backwards), a sample every
// `sample_every` steps (and one at time 0).
//
// Interacting planets move by the Wisdom-Holman map in democratic
// heliocentric coordinates (Duncan, Levison & Lee 1998, AJ 116, 2067):
// heliocentric positions, barycentric velocities, and the Hamiltonian split
// into the Kepler motion about the Sun (gm = 1), the planets' mutual
// interaction, and the Sun's motion |sum P|^2 / 2 (the jumps). One step is
// interaction (h/2), jump (h/2), Kepler (h), jump (h/2), interaction (h/2):
// a symmetric composition, so second order and time-reversible, with the
// interaction outermost so that its evaluation at a step's end serves the
// next step's start. The planets' Kepler drifts are taken side by side in
// the lanes of `path` (which give each planet kepler_drift's bits). Fixed
// circles are evaluated where they are at each step's end time (k + 1) h,
// never accumulated.
class PlanetTrack {
public:
    PlanetTrack(const PlanetSystem& system, double step, std::int64_t sample_every,
                LanePath path = best_lane_path());

    const PlanetSystem& system() const { return system_; }
    TrackLayout layout() const { return {system_.planets().size()}; }
    double step() const { return step_; }
    std::int64_t sample_every() const { return sample_every_; }

    // The step data (positions, indirect acceleration, zero jumps) and the
    // sample data at time 0.
    const std::vector<double>& start_step() const { return start_step_; }
    const std::vector<double>& start_sample() const { return start_sample_; }

    // Fills `block` with the next `steps` steps of the run. Throws
    // InvalidInput naming the planet when an interacting planet leaves its
    // bound orbit about the Sun (planets started where they scatter).
    void fill(TrackBlock& block, std::int64_t steps);

    // The steps taken so far.
    std::int64_t steps_taken() const { return steps_taken_; }

    // The total energy of the Sun and the interacting planets now (their
    // Hamiltonian in democratic heliocentric coordinates, in units of the
    // Sun's mass, au and 1/k days); 0 for fixed circles.
    double energy() const;

    // The planets' heliocentric positions and velocities now.
    std::vector<StateVector> heliocentric_states() const;

    // What turns a particle's barycentric velocity into its heliocentric one
    // now: the planets' total barycentric momentum over the Sun's mass (0 for
    // fixed circles).
    Vector3 sun_offset() const;

private:
    void fill_circles(TrackBlock& block);
    void fill_interacting(TrackBlock& block);
    void write_positions(double* entry) const;
    void write_sample(double* entry) const;
    void mutual_accelerations();
    void drift_planets();
    Vector3 momentum() const;

    PlanetSystem system_;
    double step_;
    std::int64_t sample_every_;
    std::int64_t steps_taken_ = 0;
    std::vector<double> start_step_;
    std::vector<double> start_sample_;
    // Interacting planets: heliocentric positions, barycentric velocities and
    // the accelerations of their mutual attraction.
    std::vector<StateVector> states_;
    std::vector<Vector3> accelerations_;
    // The planets in lanes for their drifts (interacting planets only).
    LaneKernels kernels_;
    std::vector<LaneGroup> lanes_;
};

}  // namespace tbres
