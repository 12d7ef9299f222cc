#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "dynamics/critical_angle.hpp"
#include "dynamics/lane_group.hpp"
#include "dynamics/lane_path.hpp"
#include "dynamics/libration.hpp"
#include "dynamics/planet_track.hpp"
#include "dynamics/vector3.hpp"

namespace tbres {

// How a particle's run ended.
enum class ParticleFate {
    completed,         // integrated to the end of the run
    escaped,           // its orbit stopped being elliptic (e >= 1)
    planet_encounter,  // it came within a planet's Hill radius
    sun_encounter,     // it came within the central body's encounter radius
};

// A particle closer to the Sun than this (au, about the Sun's radius) has
// hit it. About another central body of GM M solar masses the radius is
// this times M^(1/3), the same fraction of the distance at which a given
// orbital period is reached: about Jupiter 1.03 Jupiter radii.
inline constexpr double sun_encounter_radius = 0.005;

// The encounter radius about a central body of GM central_gm, au.
double central_encounter_radius(double central_gm);

// What every particle of a run shares: the central body's and the planets'
// masses and encounter distances, the step and the sampling.
struct StepContext {
    TrackLayout layout;
    PlanetMotion motion;
    double step;
    std::int64_t sample_every;
    std::vector<double> gm;
    std::vector<double> hill_radius_squared;
    std::vector<double> numbers;
    double central_gm;
    double encounter_radius;
};

StepContext step_context(const PlanetTrack& track);

// One particle's start: its heliocentric position and velocity at the
// track's time 0, in the track's frame, and the angles to judge.
struct LaneStart {
    StateVector state;
    std::vector<BoundAngle> angles;
};

// Massless particles moving under the Sun and the planets of a track,
// stepped lane_group_size at a time in lanes (lane_group.hpp).
//
// Each step is the Wisdom-Holman map (Wisdom & Holman 1991, AJ 102, 1528),
// kick (h/2), drift (h), kick (h/2), with the planets' positions at the
// step's start and end from the track; the kick at a step's end is kept for
// the next step's start, so there is one evaluation of the forces per step.
//  - Fixed circles: heliocentric position and velocity; the kick is each
//    planet's direct attraction less its indirect term (the Sun's
//    acceleration towards it); the drift is the Kepler motion about the
//    central body (gm = 1 for the Sun). The planets' positions are given
//    functions of time, so this is the map of a time-dependent Hamiltonian
//    in the extended phase space: still symplectic and second order.
//  - Interacting planets: democratic heliocentric coordinates (heliocentric
//    position, barycentric velocity), the step being kick (h/2), jump,
//    drift (h), jump, kick (h/2), with the planets' own jumps.
// After each drift and kick a particle is checked, and stopped for good
// (its state frozen) when the drift finds its orbit not elliptic, when its
// drift passed a perihelion nearer the Sun than the encounter radius (a
// passage far shorter than a step for such an orbit, so it is found from
// the osculating perihelion distance whenever r.v turns from negative to
// positive over a drift: once an orbit, the only time a perihelion can be
// missed), or when it is within a planet's Hill radius of that planet at
// the end of a step, found from the distance the kick computes anyway: the
// map is not accurate there. A passage through a Hill sphere shorter than a
// step can go unseen (at 0.05 years, possible for the terrestrial planets'
// spheres of about 0.01 au).
//
// Every sample_every steps (and at time 0) each critical angle of a
// particle gives its direction (cos, sin) to its classifier, and its
// osculating a is added to its mean. The angle's direction is made from the
// directions of the particle's mean longitude, perihelion and node (see
// lane_sample.hpp), raised to the angle's coefficients by repeated squaring,
// times the planets' part, whose direction (from the planets' mean
// longitudes) is computed once a sample for every particle
// (fill_planet_terms).
//
// The lanes' kernels (lane_step.hpp) do every lane's arithmetic as the
// scalar kepler_drift and the scalar kick would, so a particle's bits depend
// only on its start and the track, never on the path that steps it, the
// other particles of its group or the thread that runs it.
class TestParticles {
public:
    // The particles from their starts, judged on their angles over a run of
    // `samples` samples, stepped on `path`. Throws InvalidInput for a path
    // this processor cannot run, and as AngleClassifier does.
    TestParticles(const PlanetTrack& track, const StepContext& context,
                  std::vector<LaneStart> starts, const LibrationCriterion& criterion,
                  std::int64_t samples, bool keep_filtered, LanePath path = best_lane_path());
    TestParticles(const TestParticles&) = delete;
    TestParticles& operator=(const TestParticles&) = delete;
    ~TestParticles();

    std::size_t size() const { return particles_.size(); }
    std::size_t groups() const { return groups_.size(); }

    // The planets' part of every angle of the particles at each sample of
    // the block, which the block's samples read: call once a block (it
    // reads only the block) before advancing any group through it.
    void fill_planet_terms(TrackBlock& block) const;

    // Moves group g's particles through the block's steps (the run's next
    // ones). Groups may be moved on different threads at once.
    void advance_group(std::size_t group, const TrackBlock& block);

    // The block's planet terms filled, then every group through it in turn.
    void advance(TrackBlock& block);

    // A particle's outcome so far.
    bool stopped(std::size_t i) const;
    ParticleFate fate(std::size_t i) const;
    std::int32_t encounter_planet(std::size_t i) const;
    // Steps taken: the run's steps so far for a particle still moving.
    std::int64_t steps_taken(std::size_t i) const;
    double mean_a(std::size_t i) const;
    const std::vector<AngleClassifier>& classifiers(std::size_t i) const;
    // When kept, the mean osculating a of each bin of the classifiers'
    // samples_per_bin samples (au), the bins of their filtered series.
    const std::vector<double>& filtered_a(std::size_t i) const;

    // Heliocentric position and velocity (barycentric velocity with
    // interacting planets: add the track's Sun offset for the heliocentric one).
    StateVector state(std::size_t i) const;

private:
    class Sink;
    struct Particle {
        std::vector<BoundAngle> angles;
        std::vector<std::size_t> terms;  // each angle's planets' part in the terms list
        std::vector<AngleClassifier> classifiers;
        double a_sum = 0.0;
        std::int64_t samples_taken = 0;
        double bin_a_sum = 0.0;
        std::int32_t in_bin = 0;
        std::vector<double> filtered_a;
    };
    using Terms = std::vector<std::pair<std::size_t, std::int32_t>>;

    void planet_terms_at(const double* longitudes, double* into) const;

    LaneInputs inputs_;
    LaneKernels kernels_;
    double central_gm_;
    bool keep_filtered_;
    std::int32_t samples_per_bin_;
    std::int64_t steps_taken_ = 0;
    std::vector<double> gm_, hill_squared_, numbers_;
    std::vector<Particle> particles_;
    std::vector<Terms> terms_;
    std::vector<LaneGroup> groups_;
};

}  // namespace tbres
