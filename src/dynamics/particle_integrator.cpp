#include "dynamics/particle_integrator.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/errors.hpp"
#include "core/floating_point_environment.hpp"
#include "core/value_text.hpp"
#include "dynamics/nbody_units.hpp"
#include "dynamics/planet_track.hpp"
#include "core/processors.hpp"
#include "core/work_pool.hpp"

namespace tbres {

namespace {

void require_positive(double value, const char* what) {
    if (!(std::isfinite(value) && value > 0.0)) {
        throw InvalidInput(std::string(what) + " " + std::to_string(value) +
                           " is not a finite number of years above 0");
    }
}

// A count of steps or samples from a ratio of times, refusing what does not
// fit.
std::int64_t rounded_count(double ratio) {
    return ratio < static_cast<double>(max_run_steps) + 1.0 ? std::llround(ratio)
                                                             : max_run_steps + 1;
}

// Particles stepped in turn by one task (see TestParticle::advance_group): two
// gave 15 % more particle-steps per second than one on one thread, four or
// eight no more than two, and smaller tasks balance the threads better.
constexpr std::size_t group_size = 2;

ParticleOutcome outcome_of(const TestParticle& p, const IntegrationSettings& settings,
                           bool keep_filtered) {
    ParticleOutcome o{p.fate(), p.encounter_planet(),
                      static_cast<double>(p.steps_taken()) * settings.step_years, p.mean_a(),
                      {}, {}};
    for (const AngleClassifier& c : p.classifiers()) {
        o.verdicts.push_back(c.verdict());
        if (keep_filtered) {
            o.filtered.push_back(c.filtered());
        }
    }
    return o;
}

}  // namespace

RunPlan plan_run(const IntegrationSettings& s) {
    require_positive(s.years, "run length");
    require_positive(s.step_years, "step");
    require_positive(s.sample_years, "sample interval");
    require_positive(s.filter_years, "filter length");
    RunPlan plan{};
    plan.step = years_to_time(s.step_years);
    plan.steps = rounded_count(s.years / s.step_years);
    if (plan.steps < 1 || plan.steps > max_run_steps) {
        throw InvalidInput("a run of " + shortest_text(s.years) + " years in steps of " +
                           shortest_text(s.step_years) + " has " + std::to_string(plan.steps) +
                           " steps: it must have 1 to " + std::to_string(max_run_steps));
    }
    plan.sample_every = std::max<std::int64_t>(1, rounded_count(s.sample_years / s.step_years));
    plan.samples = plan.steps / plan.sample_every + 1;
    const double sample_years = static_cast<double>(plan.sample_every) * s.step_years;
    plan.criterion.samples_per_bin = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        rounded_count(s.filter_years / sample_years), 1, plan.samples));
    plan.criterion.windows = s.windows;
    if (s.windows < 1) {
        throw InvalidInput("the run must be judged in at least 1 window");
    }
    if (plan.samples / plan.criterion.samples_per_bin < s.windows) {
        throw InvalidInput("a run of " + shortest_text(s.years) + " years is too short for " +
                           std::to_string(s.windows) + " windows of at least one filter length (" +
                           shortest_text(s.filter_years) + " years)");
    }
    return plan;
}

ParticleIntegrator::ParticleIntegrator(unsigned thread_count)
    : pool_(std::make_unique<WorkPool>(capped_thread_count(thread_count))) {}

ParticleIntegrator::~ParticleIntegrator() = default;

unsigned ParticleIntegrator::thread_count() const { return pool_->size(); }

std::vector<ParticleOutcome> ParticleIntegrator::integrate(const PlanetSystem& system,
                                                           std::span<const ParticleStart> particles,
                                                           const IntegrationSettings& settings,
                                                           const Poll& poll,
                                                           const Progress& progress) {
    const DefaultFloatingPoint environment;
    const RunPlan plan = plan_run(settings);
    PlanetTrack track(system, plan.step, plan.sample_every);
    const StepContext context = step_context(track);
    std::vector<TestParticle> bodies;
    bodies.reserve(particles.size());
    for (const ParticleStart& start : particles) {
        std::vector<BoundAngle> angles;
        for (const CriticalAngle& angle : start.angles) {
            angles.push_back(bind_angle(angle, system.numbers()));
        }
        bodies.emplace_back(track, context, state_from_elements(context.central_gm, start.elements),
                            std::move(angles), plan.criterion, plan.samples,
                            settings.keep_filtered);
    }

    auto last_report = std::chrono::steady_clock::now();
    std::int64_t steps_done = 0;
    const auto report = [&] {
        if (poll) {
            poll();
        }
        if (progress) {
            progress(steps_done, plan.steps);
        }
        last_report = std::chrono::steady_clock::now();
    };
    report();
    if (bodies.empty()) {
        return {};
    }

    const auto block_length = [&](std::int64_t block) {
        return std::min(block_steps, plan.steps - block * block_steps);
    };
    const std::int64_t blocks = (plan.steps + block_steps - 1) / block_steps;
    std::array<TrackBlock, 2> track_blocks;
    track.fill(track_blocks[0], block_length(0));
    for (std::int64_t b = 0; b < blocks; ++b) {
        const TrackBlock& current = track_blocks[static_cast<std::size_t>(b % 2)];
        TrackBlock& next = track_blocks[static_cast<std::size_t>((b + 1) % 2)];
        const std::size_t planets_task = b + 1 < blocks ? 1 : 0;
        const std::function<void(std::size_t)> task = [&](std::size_t i) {
            if (i < planets_task) {
                track.fill(next, block_length(b + 1));
                return;
            }
            const std::size_t first = (i - planets_task) * group_size;
            const std::size_t count = std::min(group_size, bodies.size() - first);
            TestParticle::advance_group(std::span(bodies).subspan(first, count), context, current);
        };
        const std::size_t groups = (bodies.size() + group_size - 1) / group_size;
        pool_->run(groups + planets_task, task, report, poll_interval);
        steps_done += current.steps;
        if (std::chrono::steady_clock::now() - last_report >= poll_interval) {
            report();
        }
    }
    if (progress) {
        progress(steps_done, plan.steps);
    }

    std::vector<ParticleOutcome> outcomes;
    outcomes.reserve(bodies.size());
    for (const TestParticle& p : bodies) {
        outcomes.push_back(outcome_of(p, settings, settings.keep_filtered));
    }
    return outcomes;
}

}  // namespace tbres
