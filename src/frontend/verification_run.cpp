#include "frontend/verification_run.hpp"

namespace tbres::frontend {

Resonance located_resonance(const OneResonance& one) {
    return Resonance{one.pair.first, one.pair.second, one.k0, one.k1, one.k2, one.location};
}

std::size_t grid_particles(const VerificationSettings& settings) {
    return static_cast<std::size_t>(settings.a_points) *
           static_cast<std::size_t>(settings.sigma_points);
}

WidenedGrid widened_grid(const VerificationPlan& narrow, const VerificationPlan& wide) {
    const std::size_t sigma = static_cast<std::size_t>(narrow.settings.sigma_points);
    const std::size_t added = static_cast<std::size_t>(wide.settings.a_points -
                                                       narrow.settings.a_points) / 2;
    return {added * sigma, (added + static_cast<std::size_t>(narrow.settings.a_points)) * sigma};
}

bool should_widen(const VerificationPlan& plan, const VerificationVerdict& verdict) {
    return verdict.edge > 0 && can_widen(plan);
}

namespace {

void integrate(ParticleComputation& computation, const PlanetTable& planets,
               const VerificationSettings& settings, unsigned threads, std::size_t first,
               std::size_t end, std::vector<VerificationRow>& rows,
               const ParticleComputation::Poll& poll) {
    computation.verify(
        planets, settings, threads, first, end,
        [&rows](std::span<const VerificationRow> part) {
            rows.insert(rows.end(), part.begin(), part.end());
        },
        poll);
}

}  // namespace

VerifiedResonance verify_resonance(ParticleComputation& computation, const PlanetTable& planets,
                                   const VerificationPlan& plan, unsigned threads,
                                   const ParticleComputation::Poll& poll) {
    VerifiedResonance done{plan, {}, {}};
    const std::size_t count = grid_particles(plan.settings);
    done.rows.reserve(count);
    integrate(computation, planets, plan.settings, threads, 0, count, done.rows, poll);
    done.verdict = judge_verification(plan, done.rows);
    if (!should_widen(plan, done.verdict)) {
        return done;
    }
    const VerificationPlan wide = widened(plan);
    const WidenedGrid middle = widened_grid(plan, wide);
    std::vector<VerificationRow> rows;
    rows.reserve(grid_particles(wide.settings));
    integrate(computation, planets, wide.settings, threads, 0, middle.old_first, rows, poll);
    rows.insert(rows.end(), done.rows.begin(), done.rows.end());
    integrate(computation, planets, wide.settings, threads, middle.old_end,
              grid_particles(wide.settings), rows, poll);
    done.plan = wide;
    done.rows = std::move(rows);
    done.verdict = judge_verification(wide, done.rows);
    return done;
}

std::vector<double> filtered_angle(ParticleIntegrator& integrator, const PlanetTable& planets,
                                   const VerificationSettings& settings,
                                   const VerificationRow& row,
                                   const ParticleIntegrator::Poll& poll) {
    const PlanetSystem system = verification_system(planets, settings);
    const ParticleStart start =
        grid_particle(system, settings, GridPoint{row.a0, row.sigma0}, row.a0_osculating);
    IntegrationSettings run = settings.run;
    run.keep_filtered = true;
    const std::vector<ParticleOutcome> outcome =
        integrator.integrate(system, std::span<const ParticleStart>(&start, 1), run, poll);
    return outcome.front().filtered.front();
}

}  // namespace tbres::frontend
