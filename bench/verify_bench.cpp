// One verification with the front end's defaults (81 x 8 particles of the
// (2, -5, 1) resonance of Jupiter and Saturn at e 0.1, i 5 deg, 10^5 years
// in steps of 0.05, circular model) on every processor: the whole grid in
// one integration beside the front end's way (frontend::LocalParticles, in
// parts of particles_per_part(), which let an output grow and a cut run
// continue: one part for this grid), timed in the same run:
//   build/release/bench/verify_bench
#include <benchmark/benchmark.h>

#include <vector>

#include "core/resonance_search.hpp"
#include "dynamics/verification_grid.hpp"
#include "frontend/particle_computation.hpp"
#include "frontend/run_settings.hpp"
#include "frontend/verification_run.hpp"

namespace tbres {
namespace {

VerificationSettings default_settings() {
    const PlanetTable planets;
    const double location = *nominal_location(planets, {5, 6}, 2, -5, 1);
    return frontend::verification_settings(planets, Resonance{5, 6, 2, -5, 1, location},
                                           Orbit{0.1, 5.0, 0.0}, frontend::NbodyOptions{});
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

}  // namespace
}  // namespace tbres
