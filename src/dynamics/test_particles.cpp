/*
 * Steps massless particles through a planet track in groups of lanes and gathers each particle's
 * mean a, filtered a and angle classifiers. The constructor packs the starts into lanes, lists the
 * distinct planets' parts of the angles once in terms_, and takes the start's sample. For each
 * block, fill_planet_terms must write the planets' directions before a group advances, because the
 * kernels hand samples back to Sink, which reads them from the block. Particle i lives in lane i %
 * lane_group_size of group i / lane_group_size, and the accessors use the same split.
 */
#include "dynamics/test_particles.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "dynamics/orbital_elements.hpp"

namespace tbres {

namespace {

// A direction in the plane as a unit complex number.
struct Turn {
    double c;
    double s;
};

// The complex product adds the two angles, so no angle has to be wrapped: a quarter turn {0, 1}
// times itself gives {-1, 0}, a half turn.
Turn times(const Turn& a, const Turn& b) { return {a.c * b.c - a.s * b.s, a.c * b.s + a.s * b.c}; }

// u^k by repeated squaring (the same products for a given k, whoever asks).
Turn power(Turn u, std::int32_t k) {
    // For k = 0 the loop never runs and this identity is returned. For k = 5 (binary 101) the
    // result starts as u, u is squared to u^2 and u^4, and the last bit gives u times u^4.
    Turn result{1.0, 0.0};
    bool first = true;
    // k is widened to 64 bits before the absolute value is taken, since the most negative 32-bit
    // integer has no positive counterpart in 32 bits.
    for (std::int64_t n = std::llabs(std::int64_t{k}); n > 0; n >>= 1) {
        if ((n & 1) != 0) {
            result = first ? u : times(result, u);
            first = false;
        }
        if (n > 1) {
            u = times(u, u);
        }
    }
    // The inverse of a unit complex number is its conjugate, so a negative k needs only a change
    // of sign and no division.
    return k < 0 ? Turn{result.c, -result.s} : result;
}

Turn turn_of(double radians) { return {std::cos(radians), std::sin(radians)}; }

}  // namespace

double central_encounter_radius(double central_gm) {
    // The radius grows as the cube root of the mass: central_gm = 8 gives 2 x 0.005 = 0.01 au.
    return sun_encounter_radius * std::cbrt(central_gm);
}

StepContext step_context(const PlanetTrack& track) {
    const double central_gm = track.system().central_gm();
    StepContext c{track.layout(),
                  track.system().motion(),
                  track.step(),
                  track.sample_every(),
                  {},
                  {},
                  {},
                  central_gm,
                  central_encounter_radius(central_gm)};
    // The three lists are filled in the system's planet order, so one index finds a planet's mass,
    // squared Hill radius and number.
    for (const SystemPlanet& p : track.system().planets()) {
        c.gm.push_back(p.gm);
        c.hill_radius_squared.push_back(p.hill_radius * p.hill_radius);
        c.numbers.push_back(static_cast<double>(p.number));
    }
    return c;
}

// Hands a group's samples to its particles' means and classifiers.
class TestParticles::Sink final : public LaneSampleSink {
public:
    // The terms of the block's samples, or (no block) of the run's start.
    Sink(TestParticles& owner, std::size_t group, const TrackBlock* block,
         const std::vector<double>& start_terms)
        : owner_(owner), group_(group), block_(block), start_terms_(start_terms) {}

    void take(const LaneSample& sample) override {
        const std::size_t term_count = owner_.terms_.size();
        // The offset follows the layout fill_planet_terms writes, a cosine and a sine for each
        // term, sample after sample. With 3 terms, the block's third sample starts at 2 x 2 x 3 =
        // 12.
        const double* terms =
            block_ == nullptr ? start_terms_.data()
                              : block_->planet_terms.data() +
                                    static_cast<std::size_t>(sample.sample - block_->first_sample) *
                                        2 * term_count;
        for (int lane = 0; lane < lane_group_size; ++lane) {
            // This test must come before the particle is looked up: the last group's empty lanes
            // have live = 0 and would index past the end of particles_.
            if (sample.live[lane] == 0.0) {
                continue;
            }
            Particle& p =
                owner_.particles_[group_ * lane_group_size + static_cast<std::size_t>(lane)];
            Turn lambda{sample.lambda_cos[lane], sample.lambda_sin[lane]};
            Turn varpi{sample.varpi_cos[lane], sample.varpi_sin[lane]};
            Turn node{sample.node_cos[lane], sample.node_sin[lane]};
            // A lane flagged here has its three directions rebuilt from its position and velocity,
            // replacing those just read from the sample.
            if (sample.elements[lane] != 0.0) {
                const StateVector s{{sample.x[lane], sample.y[lane], sample.z[lane]},
                                    {sample.vx[lane], sample.vy[lane], sample.vz[lane]}};
                const OrbitAngles angles = orbit_angles(owner_.central_gm_, s);
                lambda = turn_of(angles.mean_longitude);
                varpi = turn_of(angles.perihelion);
                node = turn_of(angles.node);
            }
            p.a_sum += sample.a[lane];
            ++p.samples_taken;
            if (owner_.keep_filtered_) {
                p.bin_a_sum += sample.a[lane];
                // A bin is written only when full, so a last partial bin leaves no value: with 4
                // samples a bin, 10 samples give 2 values and the last 2 stay in bin_a_sum.
                if (++p.in_bin == owner_.samples_per_bin_) {
                    p.filtered_a.push_back(p.bin_a_sum / owner_.samples_per_bin_);
                    p.bin_a_sum = 0.0;
                    p.in_bin = 0;
                }
            }
            for (std::size_t i = 0; i < p.angles.size(); ++i) {
                const BoundAngle& angle = p.angles[i];
                // The particle's part is lambda, varpi and node raised to the angle's coefficients
                // and multiplied together. Zero coefficients of varpi and node are skipped, as
                // their factor would be the identity.
                Turn body = power(lambda, angle.mean_longitude);
                if (angle.perihelion != 0) {
                    body = times(body, power(varpi, angle.perihelion));
                }
                if (angle.node != 0) {
                    body = times(body, power(node, angle.node));
                }
                const double* planets = terms + 2 * p.terms[i];
                const Turn sigma = times(body, Turn{planets[0], planets[1]});
                p.classifiers[i].add_direction(sigma.c, sigma.s);
            }
        }
    }

private:
    TestParticles& owner_;
    std::size_t group_;
    const TrackBlock* block_;
    const std::vector<double>& start_terms_;
};

TestParticles::TestParticles(const PlanetTrack& track, const StepContext& context,
                             std::vector<LaneStart> starts, const LibrationCriterion& criterion,
                             std::int64_t samples, bool keep_filtered, LanePath path)
    : kernels_(lane_kernels(path)),
      central_gm_(context.central_gm),
      keep_filtered_(keep_filtered),
      samples_per_bin_(criterion.samples_per_bin),
      gm_(context.gm),
      hill_squared_(context.hill_radius_squared),
      numbers_(context.numbers) {
    // The inputs point into this object's own gm_, hill_squared_ and numbers_, so those vectors
    // must not be resized afterwards. They are set here in the body because inputs_ is declared
    // before the vectors, which are not yet built when its own turn comes.
    inputs_ = {context.motion == PlanetMotion::interacting,
               context.layout.planets,
               gm_.data(),
               hill_squared_.data(),
               numbers_.data(),
               context.central_gm,
               context.encounter_radius,
               context.step,
               context.sample_every,
               context.layout.step_stride(),
               context.layout.sample_stride()};
    particles_.resize(starts.size());
    for (std::size_t i = 0; i < starts.size(); ++i) {
        Particle& p = particles_[i];
        // Only the angles are moved out of a start; its state is still read below when the lanes
        // are filled.
        p.angles = std::move(starts[i].angles);
        for (const BoundAngle& angle : p.angles) {
            // Angles with equal planets' parts share one entry of terms_, so its cosine and sine
            // are computed once a sample for all of them. When none matches, the index is
            // terms_.size(), the place the new entry is about to take; it is worked out before
            // push_back, which can invalidate the iterator.
            const auto same = std::find(terms_.begin(), terms_.end(), angle.planets);
            p.terms.push_back(static_cast<std::size_t>(same - terms_.begin()));
            if (same == terms_.end()) {
                terms_.push_back(angle.planets);
            }
            p.classifiers.emplace_back(criterion, samples, keep_filtered);
        }
    }
    // Rounds up so that a partly filled group still counts: in lanes of 4, 10 starts make (10 + 3)
    // / 4 = 3 groups. No starts make no groups.
    groups_.resize((starts.size() + lane_group_size - 1) / lane_group_size);
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        LaneGroup& group = groups_[g];
        for (int lane = 0; lane < lane_group_size; ++lane) {
            const std::size_t i = g * lane_group_size + static_cast<std::size_t>(lane);
            // An empty lane moves a copy of the group's first particle, never
            // sampled, so that it computes with an ordinary orbit.
            const StateVector& s = starts[i < starts.size() ? i : g * lane_group_size].state;
            put_state(group, lane, s);
            group.ax[lane] = group.ay[lane] = group.az[lane] = 0.0;
            group.live[lane] = i < starts.size() ? 1.0 : 0.0;
            group.fate[lane] = static_cast<double>(LaneStop::moving);
            group.planet[lane] = 0.0;
            group.steps[lane] = 0.0;
        }
    }
    // The start has no block, so its terms live in this local vector. Sink keeps a reference to
    // it, which holds because the start kernels run before the constructor returns.
    std::vector<double> start_terms(2 * terms_.size());
    planet_terms_at(track.start_sample().data(), start_terms.data());
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        Sink sink(*this, g, nullptr, start_terms);
        kernels_.start(groups_[g], inputs_, track.start_step().data(), track.start_sample().data(),
                       sink);
    }
}

TestParticles::~TestParticles() = default;

// sum of coefficient * longitude over the term's planets, as a direction.
void TestParticles::planet_terms_at(const double* longitudes, double* into) const {
    for (std::size_t t = 0; t < terms_.size(); ++t) {
        // The angles are summed before the cosine and sine are taken: coefficients 2 and -3 on
        // longitudes 0.5 and 0.2 give 0.4 radians. An empty term gives the direction (1, 0).
        double value = 0.0;
        for (const auto& [place, coefficient] : terms_[t]) {
            value += coefficient * longitudes[place];
        }
        into[2 * t] = std::cos(value);
        into[2 * t + 1] = std::sin(value);
    }
}

void TestParticles::fill_planet_terms(TrackBlock& block) const {
    const std::size_t stride = inputs_.sample_stride;
    // Room for a cosine and a sine per term per sample: 5 samples of 3 terms take 30 doubles.
    block.planet_terms.resize(static_cast<std::size_t>(block.samples) * 2 * terms_.size());
    for (std::int64_t k = 0; k < block.samples; ++k) {
        planet_terms_at(
            block.sample_data.data() + static_cast<std::size_t>(k) * stride,
            block.planet_terms.data() + static_cast<std::size_t>(k) * 2 * terms_.size());
    }
}

void TestParticles::advance_group(std::size_t group, const TrackBlock& block) {
    // Stands in for the start terms Sink's constructor asks for. It is never read, because Sink
    // uses the block's terms whenever it has a block.
    const std::vector<double> none;
    Sink sink(*this, group, &block, none);
    const LaneBlock lanes{block.step_data.data(), block.first_step, block.steps,
                          block.sample_data.data(), block.first_sample};
    kernels_.advance(groups_[group], inputs_, lanes, sink);
}

void TestParticles::advance(TrackBlock& block) {
    fill_planet_terms(block);
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        advance_group(g, block);
    }
}

bool TestParticles::stopped(std::size_t i) const {
    return groups_[i / lane_group_size].live[i % lane_group_size] == 0.0;
}

ParticleFate TestParticles::fate(std::size_t i) const {
    // The lane stores its fate as a double, hence the casts. A lane still moving reads as
    // completed, even partway through a run, so the answer is final only once the last block is
    // done.
    switch (static_cast<LaneStop>(
        static_cast<int>(groups_[i / lane_group_size].fate[i % lane_group_size]))) {
        case LaneStop::escaped:
            return ParticleFate::escaped;
        case LaneStop::planet_encounter:
            return ParticleFate::planet_encounter;
        case LaneStop::sun_encounter:
            return ParticleFate::sun_encounter;
        case LaneStop::moving:
            break;
    }
    return ParticleFate::completed;
}

std::int32_t TestParticles::encounter_planet(std::size_t i) const {
    return static_cast<std::int32_t>(groups_[i / lane_group_size].planet[i % lane_group_size]);
}

std::int64_t TestParticles::steps_taken(std::size_t i) const {
    const LaneGroup& g = groups_[i / lane_group_size];
    // Moving lanes share the group's count, while a stopped lane has its own in steps.
    return stopped(i) ? static_cast<std::int64_t>(g.steps[i % lane_group_size]) : g.steps_done;
}

double TestParticles::mean_a(std::size_t i) const {
    // The divisor is the particle's own count, so the mean of a stopped particle covers just the
    // samples taken while it was live.
    return particles_[i].a_sum / static_cast<double>(particles_[i].samples_taken);
}

const std::vector<AngleClassifier>& TestParticles::classifiers(std::size_t i) const {
    return particles_[i].classifiers;
}

// Stays empty when the particles were built with keep_filtered false.
const std::vector<double>& TestParticles::filtered_a(std::size_t i) const {
    return particles_[i].filtered_a;
}

StateVector TestParticles::state(std::size_t i) const {
    const LaneGroup& g = groups_[i / lane_group_size];
    const std::size_t lane = i % lane_group_size;
    return {{g.x[lane], g.y[lane], g.z[lane]}, {g.vx[lane], g.vy[lane], g.vz[lane]}};
}

}  // namespace tbres
