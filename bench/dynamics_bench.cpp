// The speed of the map. One particle-step on one thread, for Jupiter and
// Saturn on fixed circles, the two interacting and the eight planets
// interacting, on each lanes' path this processor has (plain doubles, AVX2,
// AVX-512), each beside the drift floor of the same path (drift_floor.hpp)
// timed in the same run, 648 particles as in a verification's grid;
// particle-steps per second of the circular and solar-system models on 1,
// 2, 4, ... threads and on every processor, and the eight planets' own
// steps; and one verification with the defaults (81 x 8 particles, 10^5
// years in steps of 0.05) on every processor, for both models:
//   build/release/bench/dynamics_bench
//   taskset -c 2 build/release/bench/dynamics_bench --benchmark_filter=ParticleStep
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/constants.hpp"
#include "core/processors.hpp"
#include "dynamics/default_a_span.hpp"
#include "dynamics/lane_path.hpp"
#include "drift_floor_paths.hpp"
#include "dynamics/solar_system_fit.hpp"
#include "dynamics/nbody_units.hpp"
#include "dynamics/planet_track.hpp"
#include "dynamics/verification_grid.hpp"

namespace tbres {
namespace {

// The three-body resonance (2, -5, 2) of Jupiter and Saturn at 3.174 au,
// whose particles are judged on its angle.
const Resonance resonance{5, 6, 2, -5, 2, 3.174373};

PlanetSystem circular_pair() {
    const std::int32_t pair[] = {5, 6};
    return PlanetSystem::circular(PlanetTable{}, pair, PlanetMotion::fixed_circles);
}

// A verification's grid of 81 x 8 particles about the resonance's
// location (its mean a), e 0.1, i 5 deg.
std::vector<ParticleStart> grid() {
    std::vector<ParticleStart> starts;
    for (int i = 0; i < 81; ++i) {
        for (int j = 0; j < 8; ++j) {
            const double a = resonance.location - 0.004 + 0.0001 * i;
            starts.push_back({{a, 0.1, 5.0 * degree, 0.0, 0.0, 0.785 * j},
                              {resonance_angle(resonance)}});
        }
    }
    return starts;
}

PlanetSystem interacting_pair() {
    const std::int32_t pair[] = {5, 6};
    return PlanetSystem::circular(PlanetTable{}, pair, PlanetMotion::interacting);
}

// The floor drifts of the particles' start states for `steps` steps, on
// `path`, in groups as the integrator holds them.
double floor_seconds(const std::vector<ParticleStart>& starts, LanePath path, std::int64_t steps) {
    std::vector<LaneGroup> groups((starts.size() + lane_group_size - 1) / lane_group_size);
    for (std::size_t i = 0; i < groups.size() * lane_group_size; ++i) {
        const StateVector s =
            state_from_elements(1.0, starts[std::min(i, starts.size() - 1)].elements);
        LaneGroup& g = groups[i / lane_group_size];
        const std::size_t lane = i % lane_group_size;
        put_state(g, static_cast<int>(lane), s);
    }
    const FloorDrifts drifts = floor_drifts_on(path);
    const double h = years_to_time(0.05);
    const auto begin = std::chrono::steady_clock::now();
    for (std::int64_t done = 0; done < steps; done += ParticleIntegrator::block_steps) {
        for (LaneGroup& g : groups) {
            drifts(g, 1.0, h, std::min(ParticleIntegrator::block_steps, steps - done));
        }
    }
    benchmark::DoNotOptimize(groups.data());
    benchmark::ClobberMemory();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

// One thread's particle-steps (the whole integration: the planets' own
// steps, the kicks, the drifts, the checks and the samples) beside the floor.
void particle_step(benchmark::State& state, const PlanetSystem& system, LanePath path) {
    const std::vector<ParticleStart> starts = grid();
    ParticleIntegrator integrator(1, path);
    IntegrationSettings run;
    run.years = 200.0;
    const std::int64_t steps = plan_run(run).steps;
    const double particle_steps = static_cast<double>(steps) * static_cast<double>(starts.size());
    double floor = 0.0;
    double step = 0.0;
    for (auto _ : state) {
        floor += floor_seconds(starts, path, steps);
        const auto begin = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(integrator.integrate(system, starts, run));
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        step += seconds;
        state.SetIterationTime(seconds);
    }
    const double n = static_cast<double>(state.iterations()) * particle_steps;
    state.counters["step_ns"] = 1e9 * step / n;
    state.counters["floor_ns"] = 1e9 * floor / n;
    state.counters["step_per_floor"] = step / floor;
}

// BM_ParticleStep/MODEL/PATH for every path the processor has.
const bool particle_steps_registered = [] {
    const std::pair<const char*, PlanetSystem (*)()> models[] = {
        {"circular", circular_pair},
        {"interacting", interacting_pair},
        {"solar-system", [] { return fitted_solar_system(PlanetTable{}, j2000, 0.05); }},
    };
    for (const auto& [name, make] : models) {
        for (const LanePath path : available_lane_paths()) {
            const std::string label =
                std::string("BM_ParticleStep/") + name + "/" + std::string(lane_path_name(path));
            benchmark::RegisterBenchmark(label.c_str(),
                                         [make, path](benchmark::State& state) {
                                             particle_step(state, make(), path);
                                         })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
        }
    }
    return true;
}();

void thread_counts(benchmark::internal::Benchmark* bench) {
    const auto machine = static_cast<std::int64_t>(available_processors());
    for (std::int64_t threads = 1; threads < machine; threads *= 2) {
        bench->Arg(threads);
    }
    bench->Arg(machine);
}

// Two verification grids' particles (1296, one part of the front end at up
// to 40 threads) for 200 years.
void particle_steps(benchmark::State& state, const PlanetSystem& system) {
    std::vector<ParticleStart> starts = grid();
    for (ParticleStart s : grid()) {
        s.elements.mean_anomaly += 1.0;
        starts.push_back(s);
    }
    ParticleIntegrator integrator(static_cast<unsigned>(state.range(0)));
    IntegrationSettings run;
    run.years = 200.0;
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
