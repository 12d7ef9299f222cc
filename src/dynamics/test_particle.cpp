#include "dynamics/test_particle.hpp"

#include <algorithm>
#include <cmath>

#include "dynamics/kepler_drift.hpp"

namespace tbres {

namespace {

Vector3 load(const double* at) { return {at[0], at[1], at[2]}; }

// The pericentre distance p / (1 + e) of a bound orbit about a central body
// of GM gm, p = |r x v|^2 / gm and e^2 = 1 - p (2/|r| - |v|^2 / gm).
double perihelion_distance(const StateVector& s, double gm) {
    const Vector3 h = cross(s.position, s.velocity);
    const double p = dot(h, h) / gm;
    const double beta = 2.0 / norm(s.position) - dot(s.velocity, s.velocity) / gm;
    return p / (1.0 + std::sqrt(std::max(0.0, 1.0 - p * beta)));
}

}  // namespace

double central_encounter_radius(double central_gm) {
    return sun_encounter_radius * std::cbrt(central_gm);
}

StepContext step_context(const PlanetTrack& track) {
    const double central_gm = track.system().central_gm();
    StepContext c{track.layout(), track.system().motion(), track.step(), track.sample_every(),
                  {}, {}, {}, central_gm, central_encounter_radius(central_gm)};
    for (const SystemPlanet& p : track.system().planets()) {
        c.gm.push_back(p.gm);
        c.hill_radius_squared.push_back(p.hill_radius * p.hill_radius);
        c.numbers.push_back(p.number);
    }
    return c;
}

TestParticle::TestParticle(const PlanetTrack& track, const StepContext& context,
                           const StateVector& start, std::vector<BoundAngle> angles,
                           const LibrationCriterion& criterion, std::int64_t samples,
                           bool keep_filtered)
    : state_(start),
      angles_(std::move(angles)),
      longitudes_(context.layout.planets),
      steps_to_sample_(context.sample_every),
      keep_filtered_(keep_filtered),
      samples_per_bin_(criterion.samples_per_bin) {
    classifiers_.reserve(angles_.size());
    for (std::size_t i = 0; i < angles_.size(); ++i) {
        classifiers_.emplace_back(criterion, samples, keep_filtered);
    }
    const bool democratic = context.motion == PlanetMotion::interacting;
    const double* sample = track.start_sample().data();
    take_sample(sample, state_, context.central_gm);
    if (democratic) {
        state_.velocity -= load(sample + context.layout.sun_offset());
    }
    accelerate(context, track.start_step().data(), democratic);
}

void TestParticle::stop(ParticleFate fate, std::int32_t planet) {
    fate_ = fate;
    encounter_planet_ = planet;
}

bool TestParticle::accelerate(const StepContext& c, const double* entry, bool democratic) {
    const Vector3 q = state_.position;
    Vector3 a = democratic ? Vector3{} : -load(entry + c.layout.indirect());
    for (std::size_t j = 0; j < c.layout.planets; ++j) {
        const Vector3 d = load(entry + 3 * j) - q;
        const double r2 = dot(d, d);
        if (r2 < c.hill_radius_squared[j]) {
            stop(ParticleFate::planet_encounter, c.numbers[j]);
            return false;
        }
        a += (c.gm[j] / (r2 * std::sqrt(r2))) * d;
    }
    acceleration_ = a;
    return true;
}

void TestParticle::take_sample(const double* sample, const StateVector& heliocentric,
                               double central_gm) {
    const OrbitAngles angles = orbit_angles(central_gm, heliocentric);
    for (std::size_t j = 0; j < longitudes_.size(); ++j) {
        longitudes_[j] = sample[j];
    }
    for (std::size_t i = 0; i < angles_.size(); ++i) {
        classifiers_[i].add(angle_value(angles_[i], angles, longitudes_));
    }
    a_sum_ += angles.a;
    ++samples_taken_;
    if (keep_filtered_) {
        bin_a_sum_ += angles.a;
        if (++in_bin_ == samples_per_bin_) {
            filtered_a_.push_back(bin_a_sum_ / samples_per_bin_);
            bin_a_sum_ = 0.0;
            in_bin_ = 0;
        }
    }
}

void TestParticle::advance_group(std::span<TestParticle> group, const StepContext& context,
                                 const TrackBlock& block) {
    if (context.motion == PlanetMotion::interacting) {
        advance_steps<true>(group, context, block);
    } else {
        advance_steps<false>(group, context, block);
    }
}

template <bool democratic>
void TestParticle::advance_steps(std::span<TestParticle> group, const StepContext& c,
                                 const TrackBlock& block) {
    for (std::int64_t k = 0; k < block.steps; ++k) {
        for (TestParticle& p : group) {
            if (!p.stopped()) {
                p.step<democratic>(c, block, k);
            }
        }
    }
}

template <bool democratic>
void TestParticle::step(const StepContext& c, const TrackBlock& block, std::int64_t k) {
    const double half = 0.5 * c.step;
    const double* entry = block.step_data.data() + static_cast<std::size_t>(k) * c.layout.step_stride();
    state_.velocity += half * acceleration_;
    if constexpr (democratic) {
        state_.position += load(entry + c.layout.jump_before());
    }
    const bool inbound = dot(state_.position, state_.velocity) * c.step < 0.0;
    if (!kepler_drift(c.central_gm, state_, c.step).bound) {
        stop(ParticleFate::escaped);
        return;
    }
    if (inbound && dot(state_.position, state_.velocity) * c.step >= 0.0 &&
        perihelion_distance(state_, c.central_gm) < c.encounter_radius) {
        stop(ParticleFate::sun_encounter);
        return;
    }
    if constexpr (democratic) {
        state_.position += load(entry + c.layout.jump_after());
    }
    ++steps_taken_;
    --steps_to_sample_;
    if (!accelerate(c, entry, democratic)) {
        return;
    }
    state_.velocity += half * acceleration_;
    if (steps_to_sample_ == 0) {
        steps_to_sample_ = c.sample_every;
        const double* sample = block.sample_data.data() +
                               static_cast<std::size_t>(steps_taken_ / c.sample_every -
                                                        block.first_sample) *
                                   c.layout.sample_stride();
        StateVector heliocentric = state_;
        if constexpr (democratic) {
            heliocentric.velocity += load(sample + c.layout.sun_offset());
        }
        take_sample(sample, heliocentric, c.central_gm);
    }
}

}  // namespace tbres
