// One verification with the front end's defaults (81 x 8 particles of the
// (2, -5, 1) resonance of Jupiter and Saturn at e 0.1, i 5 deg, 10^5 years
// in steps of 0.05, circular model) on every processor: the whole grid in
// one integration beside the front end's way (frontend::LocalParticles, in
// parts of particles_per_part(), which let an output grow and a cut run
// continue: one part for this grid), timed in the same run; and tbres
// verify's chosen defaults as the command runs them (plan, integration, one
// widening where librators reach the edge) in the main belt, (2, -5, 1) of
// Jupiter and Saturn, beside the outer region, (2, 1, -3) of Uranus and
// Neptune at 46.5 au (8.4e6 years in steps of 4.2, widened):
//   build/release/bench/verify_bench
#include <benchmark/benchmark.h>

#include <vector>

#include "core/resonance_search.hpp"
#include "core/two_body_search.hpp"
#include "dynamics/verification_grid.hpp"
#include "frontend/particle_computation.hpp"
#include "frontend/run_settings.hpp"
#include "frontend/verification_plan.hpp"
#include "frontend/verification_run.hpp"

namespace tbres {
namespace {

VerificationSettings default_settings() {
    const PlanetTable planets;
    const double location = *nominal_location(planets, {5, 6}, 2, -5, 1);
    return frontend::plan_verification(planets, Resonance{5, 6, 2, -5, 1, location},
                                       Orbit{0.1, 5.0, 0.0}, frontend::NbodyOptions{})
        .settings;
}

void BM_VerifyWholeGrid(benchmark::State& state) {
    const PlanetTable planets;
    const VerificationSettings s = default_settings();
    ParticleIntegrator integrator;
    for (auto _ : state) {
        const VerificationGrid grid = verification_grid(planets, s);
        benchmark::DoNotOptimize(
            verify_particles(integrator, grid, s, 0, frontend::grid_particles(s)));
    }
}
BENCHMARK(BM_VerifyWholeGrid)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_VerifyInParts(benchmark::State& state) {
    const PlanetTable planets;
    const VerificationSettings s = default_settings();
    frontend::LocalParticles particles;
    for (auto _ : state) {
        std::vector<VerificationRow> rows;
        particles.verify(
            planets, s, 0, 0, frontend::grid_particles(s),
            [&rows](std::span<const VerificationRow> part) {
                rows.insert(rows.end(), part.begin(), part.end());
            },
            {});
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_VerifyInParts)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// verify's defaults for a resonance at e 0.1, i 5 deg, argper 0, as the
// command chooses them; `unfiltered_edge` puts back the angles' filter of
// 20 tau that a two-body plan shortens, to weigh what the shorter one costs.
void verify_with_defaults(benchmark::State& state, const Resonance& r,
                          bool unfiltered_edge = false) {
    const PlanetTable planets;
    const PlanetPair pair{r.p1, r.p2};
    frontend::NbodyOptions options;
    options.time_scale = frontend::run_time_scale(
        frontend::shortest_period_years(planets, std::span<const PlanetPair>(&pair, 1),
                                        r.location),
        options.model);
    options.step *= options.time_scale;
    frontend::LocalParticles particles;
    for (auto _ : state) {
        frontend::VerificationPlan plan =
            frontend::plan_verification(planets, r, Orbit{0.1, 5.0, 0.0}, options);
        if (unfiltered_edge) {
            const frontend::ScaledTimes times = frontend::scaled_times(options.time_scale, 0.0);
            plan.settings.run.sample_years = times.sample_years;
            plan.settings.run.filter_years = times.filter_years;
        }
        const frontend::VerifiedResonance done = frontend::verify_resonance(particles, planets, plan, 0);
        state.counters["particles"] = static_cast<double>(done.rows.size());
        state.counters["years"] = done.plan.settings.run.years;
        state.counters["filter_years"] = done.plan.settings.run.filter_years;
        benchmark::DoNotOptimize(done);
    }
}

Resonance three_body(PlanetPair pair, std::int32_t k0, std::int32_t k1, std::int32_t k2) {
    return {pair.first, pair.second, k0, k1, k2, *nominal_location(PlanetTable(), pair, k0, k1, k2)};
}

// The Hildas' 3:2 with Jupiter, (2, -3).
Resonance hildas() { return {5, 0, 2, -3, 0, *two_body_location(PlanetTable(), 5, 2, -3)}; }

void BM_VerifyDefaultsMainBelt(benchmark::State& state) {
    verify_with_defaults(state, three_body({5, 6}, 2, -5, 1));
}
BENCHMARK(BM_VerifyDefaultsMainBelt)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_VerifyDefaultsOuterRegion(benchmark::State& state) {
    verify_with_defaults(state, three_body({7, 8}, 2, 1, -3));
}
BENCHMARK(BM_VerifyDefaultsOuterRegion)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_VerifyDefaultsHildas(benchmark::State& state) { verify_with_defaults(state, hildas()); }
BENCHMARK(BM_VerifyDefaultsHildas)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_VerifyHildasFilterOf20Tau(benchmark::State& state) {
    verify_with_defaults(state, hildas(), true);
}
BENCHMARK(BM_VerifyHildasFilterOf20Tau)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace tbres
