#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "dynamics/critical_angle.hpp"
#include "dynamics/libration.hpp"
#include "dynamics/orbital_elements.hpp"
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
    std::vector<std::int32_t> numbers;
    double central_gm;
    double encounter_radius;
};

StepContext step_context(const PlanetTrack& track);

// A massless particle moving under the Sun and the planets of a track.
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
//    in the extended phase space:
//    still symplectic and second order.
//  - Interacting planets: democratic heliocentric coordinates (heliocentric
//    position, barycentric velocity), the step being kick (h/2), jump,
//    drift (h), jump, kick (h/2), with the planets' own jumps.
// After each drift and kick the particle is checked, and stopped for good
// (its state frozen) when the drift finds its orbit not elliptic, when its
// drift passed a perihelion nearer the Sun than sun_encounter_radius (a
// passage far shorter than a step for such an orbit, so it is found from
// the osculating perihelion distance whenever r.v turns from negative to
// positive over a drift), or when it is within a planet's Hill radius of
// that planet at the end of a step: the map is not accurate there. A
// passage through a Hill sphere shorter than a step can go unseen (at 0.05
// years, possible for the terrestrial planets' spheres of about 0.01 au).
// Every sample_every steps (and at time 0) its heliocentric osculating
// elements give the angles of each of its critical angles to their
// classifiers, and its osculating a to the mean. (Aligned to a cache line,
// so that particles stepped on different threads never share one.)
class alignas(64) TestParticle {
public:
    // The particle at the track's time 0 with heliocentric position and
    // velocity `start`, in the track's frame, judged on `angles` over a run of
    // `samples` samples.
    TestParticle(const PlanetTrack& track, const StepContext& context, const StateVector& start,
                 std::vector<BoundAngle> angles, const LibrationCriterion& criterion,
                 std::int64_t samples, bool keep_filtered);

    // Moves the particles of a group through the block's steps (the run's
    // next ones), step by step in turn: their steps are independent, so the
    // processor overlaps one particle's step with the next one's, and each
    // particle's arithmetic is the same as alone.
    static void advance_group(std::span<TestParticle> group, const StepContext& context,
                              const TrackBlock& block);

    bool stopped() const { return fate_ != ParticleFate::completed; }
    ParticleFate fate() const { return fate_; }
    std::int32_t encounter_planet() const { return encounter_planet_; }
    std::int64_t steps_taken() const { return steps_taken_; }
    double mean_a() const { return a_sum_ / static_cast<double>(samples_taken_); }
    const std::vector<AngleClassifier>& classifiers() const { return classifiers_; }
    // The mean osculating a of each bin of samples_per_bin samples, when kept.
    const std::vector<double>& filtered_a() const { return filtered_a_; }

    // Heliocentric position and velocity (barycentric velocity with
    // interacting planets: add the track's Sun offset for the heliocentric one).
    const StateVector& state() const { return state_; }

private:
    template <bool democratic>
    static void advance_steps(std::span<TestParticle> group, const StepContext& context,
                              const TrackBlock& block);
    template <bool democratic>
    void step(const StepContext& context, const TrackBlock& block, std::int64_t k);
    bool accelerate(const StepContext& context, const double* entry, bool democratic);
    void take_sample(const double* sample, const StateVector& heliocentric, double central_gm);
    void stop(ParticleFate fate, std::int32_t planet = 0);

    StateVector state_;
    Vector3 acceleration_;
    std::vector<BoundAngle> angles_;
    std::vector<AngleClassifier> classifiers_;
    std::vector<double> longitudes_;
    double a_sum_ = 0.0;
    std::int64_t samples_taken_ = 0;
    std::int64_t steps_taken_ = 0;
    std::int64_t steps_to_sample_;
    ParticleFate fate_ = ParticleFate::completed;
    std::int32_t encounter_planet_ = 0;
    bool keep_filtered_;
    std::int32_t samples_per_bin_;
    double bin_a_sum_ = 0.0;
    std::int32_t in_bin_ = 0;
    std::vector<double> filtered_a_;
};

}  // namespace tbres
