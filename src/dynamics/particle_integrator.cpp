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
#include "dynamics/test_particles.hpp"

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

ParticleOutcome outcome_of(const TestParticles& particles, std::size_t i,
                           const IntegrationSettings& settings) {
    ParticleOutcome o{particles.fate(i), particles.encounter_planet(i),
                      static_cast<double>(particles.steps_taken(i)) * settings.step_years,
                      particles.mean_a(i), {}, {}, {}};
    for (const AngleClassifier& c : particles.classifiers(i)) {
        o.verdicts.push_back(c.verdict());
        if (settings.keep_filtered) {
            o.filtered.push_back(c.filtered());
        }
    }
    if (settings.keep_filtered) {
        o.filtered_a = particles.filtered_a(i);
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

ParticleIntegrator::ParticleIntegrator(unsigned thread_count, LanePath path)
    : pool_(std::make_unique<WorkPool>(capped_thread_count(thread_count))), path_(path) {
    lane_kernels(path);
}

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
    std::vector<LaneStart> starts;
    starts.reserve(particles.size());
    for (const ParticleStart& start : particles) {
        std::vector<BoundAngle> angles;
        for (const CriticalAngle& angle : start.angles) {
            angles.push_back(bind_angle(angle, system.numbers()));
        }
        starts.push_back({state_from_elements(context.central_gm, start.elements), std::move(angles)});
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
    if (starts.empty()) {
        return {};
    }
    TestParticles bodies(track, context, std::move(starts), plan.criterion, plan.samples,
                         settings.keep_filtered, path_);

    const auto block_length = [&](std::int64_t block) {
        return std::min(block_steps, plan.steps - block * block_steps);
    };
    const auto fill = [&](TrackBlock& block, std::int64_t index) {
        track.fill(block, block_length(index));
        bodies.fill_planet_terms(block);
    };
    const std::int64_t blocks = (plan.steps + block_steps - 1) / block_steps;
    std::array<TrackBlock, 2> track_blocks;
    fill(track_blocks[0], 0);
    for (std::int64_t b = 0; b < blocks; ++b) {
        const TrackBlock& current = track_blocks[static_cast<std::size_t>(b % 2)];
        TrackBlock& next = track_blocks[static_cast<std::size_t>((b + 1) % 2)];
        const std::size_t planets_task = b + 1 < blocks ? 1 : 0;
        const WorkPool::Task task = [&](std::size_t i) {
            if (i < planets_task) {
                fill(next, b + 1);
                return;
            }
            bodies.advance_group(i - planets_task, current);
        };
        pool_->run(bodies.groups() + planets_task, task, report, poll_interval);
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
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        outcomes.push_back(outcome_of(bodies, i, settings));
    }
    return outcomes;
}

}  // namespace tbres
