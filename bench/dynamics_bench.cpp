// The speed of the map: one particle-step of the circular model (Jupiter and
// Saturn on fixed circles) beside its Kepler drift alone, timed one after
// the other in the same run on one thread; particle-steps per second of the
// circular and solar-system models on 1, 2, 4, ... threads and on every
// processor, and the eight planets' own steps; and one verification with the defaults (81 x 8 particles,
// 10^5 years in steps of 0.05) on every processor, for both models:
//   build/release/bench/dynamics_bench
//   taskset -c 2 build/release/bench/dynamics_bench --benchmark_filter=StepAgainstDrift
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "core/constants.hpp"
#include "core/processors.hpp"
#include "dynamics/default_a_span.hpp"
#include "dynamics/kepler_drift.hpp"
#include "dynamics/solar_system_fit.hpp"
#include "dynamics/nbody_units.hpp"
#include "dynamics/planet_track.hpp"
#include "dynamics/verification_grid.hpp"

namespace tbres {
namespace {

// The three-body resonance (2, -5, 2) of Jupiter and Saturn at 3.174 au and
// 64 particles around it (e 0.1, i 5 deg), judged on its angle.
const Resonance resonance{5, 6, 2, -5, 2, 3.174373};
constexpr std::size_t particle_count = 64;

std::vector<ParticleStart> particles() {
    std::vector<ParticleStart> starts;
    for (std::size_t i = 0; i < particle_count; ++i) {
        const double a = 3.16 + 0.0005 * static_cast<double>(i);
        starts.push_back({{a, 0.1, 5.0 * degree, 0.0, 0.0, 0.1 * static_cast<double>(i)},
                          {resonance_angle(resonance)}});
    }
    return starts;
}

PlanetSystem circular_pair() {
    const std::int32_t pair[] = {5, 6};
    return PlanetSystem::circular(PlanetTable{}, pair, PlanetMotion::fixed_circles);
}

// The drifts alone of the particles' orbits, in the integrator's order:
// two particles in turn, step by step, through a block of steps.
double drift_alone_seconds(const std::vector<ParticleStart>& starts, std::int64_t steps) {
    std::vector<StateVector> states;
    for (const ParticleStart& s : starts) {
        states.push_back(state_from_elements(1.0, s.elements));
    }
    const double h = years_to_time(0.05);
    const auto begin = std::chrono::steady_clock::now();
    for (std::int64_t done = 0; done < steps; done += ParticleIntegrator::block_steps) {
        for (std::size_t p = 0; p + 1 < states.size(); p += 2) {
            for (std::int64_t k = 0; k < ParticleIntegrator::block_steps; ++k) {
                benchmark::DoNotOptimize(kepler_drift(1.0, states[p], h));
                benchmark::DoNotOptimize(kepler_drift(1.0, states[p + 1], h));
            }
        }
    }
    benchmark::ClobberMemory();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

void BM_StepAgainstDrift(benchmark::State& state) {
    const PlanetSystem system = circular_pair();
    const std::vector<ParticleStart> starts = particles();
    ParticleIntegrator integrator(1);
    IntegrationSettings run;
    run.years = 1024.0;  // 20480 steps, 20 blocks
    const std::int64_t steps = plan_run(run).steps;
    const double particle_steps = static_cast<double>(steps) * particle_count;
    double drift = 0.0;
    double step = 0.0;
    for (auto _ : state) {
        drift += drift_alone_seconds(starts, steps);
        const auto begin = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(integrator.integrate(system, starts, run));
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        step += seconds;
        state.SetIterationTime(seconds);
    }
    const double n = static_cast<double>(state.iterations()) * particle_steps;
    state.counters["drift_ns"] = 1e9 * drift / n;
    state.counters["step_ns"] = 1e9 * step / n;
    state.counters["step_per_drift"] = step / drift;
}
BENCHMARK(BM_StepAgainstDrift)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void thread_counts(benchmark::internal::Benchmark* bench) {
    const auto machine = static_cast<std::int64_t>(available_processors());
    for (std::int64_t threads = 1; threads < machine; threads *= 2) {
        bench->Arg(threads);
    }
    bench->Arg(machine);
}

void particle_steps(benchmark::State& state, const PlanetSystem& system) {
    std::vector<ParticleStart> starts;
    for (int copy = 0; copy < 4; ++copy) {
        for (ParticleStart s : particles()) {
            s.elements.mean_anomaly += copy;
            starts.push_back(s);
        }
    }
    ParticleIntegrator integrator(static_cast<unsigned>(state.range(0)));
    IntegrationSettings run;
    run.years = 400.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(integrator.integrate(system, starts, run));
    }
    state.counters["particle_steps"] = benchmark::Counter(
        static_cast<double>(plan_run(run).steps) * static_cast<double>(starts.size()),
        benchmark::Counter::kIsIterationInvariantRate);
}

void BM_CircularParticleSteps(benchmark::State& state) { particle_steps(state, circular_pair()); }
BENCHMARK(BM_CircularParticleSteps)->Apply(thread_counts)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SolarSystemParticleSteps(benchmark::State& state) {
    particle_steps(state, fitted_solar_system(PlanetTable{}, j2000, 0.05));
}
BENCHMARK(BM_SolarSystemParticleSteps)
    ->Apply(thread_counts)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The eight planets' own steps, as every integration among them takes them
// once for all its particles (PlanetTrack), beside one particle's steps
// under them (BM_SolarSystemParticleSteps/1): the planets' share of an
// integration of N particles is about this step's time over N times the
// particle's.
void BM_SolarSystemPlanetSteps(benchmark::State& state) {
    const PlanetSystem system = fitted_solar_system(PlanetTable{}, j2000, 0.05);
    const std::int64_t steps = 20 * ParticleIntegrator::block_steps;
    TrackBlock block;
    for (auto _ : state) {
        PlanetTrack track(system, years_to_time(0.05), 20);
        for (std::int64_t done = 0; done < steps; done += ParticleIntegrator::block_steps) {
            track.fill(block, ParticleIntegrator::block_steps);
            benchmark::DoNotOptimize(block.step_data.data());
        }
    }
    state.counters["planet_steps"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SolarSystemPlanetSteps)->Unit(benchmark::kMillisecond)->UseRealTime();

void verify_with_defaults(benchmark::State& state, PlanetModel model) {
    const PlanetTable planets;
    VerificationSettings s;
    s.resonance = resonance;
    s.orbit = {0.1, 5.0, 0.0};
    s.a_span = default_a_span(planets, resonance, s.orbit, model);
    s.model = model;
    ParticleIntegrator integrator;
    const std::size_t count = static_cast<std::size_t>(s.a_points * s.sigma_points);
    for (auto _ : state) {
        const VerificationGrid grid = verification_grid(planets, s);
        benchmark::DoNotOptimize(verify_particles(integrator, grid, s, 0, count));
    }
}

void BM_VerifyCircular(benchmark::State& state) { verify_with_defaults(state, PlanetModel::circular); }
BENCHMARK(BM_VerifyCircular)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_VerifySolarSystem(benchmark::State& state) {
    verify_with_defaults(state, PlanetModel::solar_system);
}
BENCHMARK(BM_VerifySolarSystem)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace tbres
