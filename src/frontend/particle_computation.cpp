#include "frontend/particle_computation.hpp"

#include <algorithm>
#include <string>

#include "core/errors.hpp"

namespace tbres::frontend {

std::size_t particles_per_part(unsigned threads) {
    return std::max(64 * std::size_t{std::max(threads, 1U)}, planets_once_particles);
}

void check_particle_range(std::size_t first, std::size_t end, std::size_t count) {
    if (first > end || end > count) {
        throw InvalidInput("particles " + std::to_string(first) + " to " + std::to_string(end) +
                           " are not within the grid's " + std::to_string(count));
    }
}

void verify_in_parts(ParticleIntegrator& integrator, const VerificationGrid& grid,
                     const VerificationSettings& settings, std::size_t first, std::size_t end,
                     const ParticleComputation::DeliverRows& deliver,
                     const ParticleComputation::Poll& poll) {
    check_particle_range(first, end, grid.points.size());
    const std::size_t count = end;
    const std::size_t most = particles_per_part(integrator.thread_count());
    const std::size_t parts = (count - first + most - 1) / most;
    const std::size_t part = parts == 0 ? 0 : (count - first + parts - 1) / parts;
    for (std::size_t start = first; start < count; start += part) {
        const std::vector<VerificationRow> rows = verify_particles(
            integrator, grid, settings, start, std::min(part, count - start), poll);
        deliver(rows);
    }
}

ParticleIntegrator& LocalParticles::integrator(unsigned threads) {
    if (!integrator_ || threads_ != threads) {
        integrator_.reset();
        integrator_ = std::make_unique<ParticleIntegrator>(threads);
        threads_ = threads;
    }
    return *integrator_;
}

void LocalParticles::verify(const PlanetTable& planets, const VerificationSettings& settings,
                            unsigned threads, std::size_t first, std::size_t end,
                            const DeliverRows& deliver, const Poll& poll) {
    const VerificationGrid grid = verification_grid(planets, settings);
    verify_in_parts(integrator(threads), grid, settings, first, end, deliver, poll);
}

BodyVerdicts LocalParticles::judge_bodies(const PlanetTable& planets,
                                          const IntegrationSettings& run, unsigned threads,
                                          std::span<const BodyAtEpoch> bodies, const Poll& poll) {
    if (!bodies_ || !bodies_->fits(planets, run.step_years)) {
        bodies_.reset();
        bodies_ = std::make_unique<BodiesAtEpochs>(planets, run.step_years);
    }
    return bodies_->judge(integrator(threads), bodies, run, poll);
}

std::size_t LocalParticles::bodies_per_call(unsigned threads) {
    return particles_per_part(integrator(threads).thread_count());
}

}  // namespace tbres::frontend
