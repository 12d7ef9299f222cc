// The whole computation of a survey on 1, 2, 4, ... threads and on every
// processor available, the survey on one thread with each build of the
// kernel that the processor runs (AVX-512, AVX2, baseline), the worked
// example of two resonances on every processor, and one resonance's
// strength on every processor, each beside the plain transcription of the
// method on one thread. Run under taskset to
// pin the whole run (both sides) to the processors given.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/kernel_build.hpp"
#include "core/planet_two_terms.hpp"
#include "core/processors.hpp"
#include "core/reduce_samples.hpp"
#include "core/resonance_search.hpp"
#include "core/strength_engine.hpp"
#include "core/strength_plan.hpp"
#include "engine_runs.hpp"
#include "reference/plain_fuerza3.hpp"

namespace tbres {
namespace {

void BM_SurveyPlainTranscription(benchmark::State& state) {
    const PlanetTable planets;
    for (auto _ : state) {
        for (const StrengthInput& input : survey_inputs(planets)) {
            benchmark::DoNotOptimize(plain_fuerza3(planets, strength_args(input)).drho);
        }
    }
}
BENCHMARK(BM_SurveyPlainTranscription)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_SurveyEngine(benchmark::State& state) {
    const PlanetTable planets;
    StrengthEngine engine(static_cast<unsigned>(state.range(0)));
    for (auto _ : state) {
        compute_all(engine, planets, survey_inputs(planets));
    }
}

BENCHMARK(BM_SurveyEngine)->Apply(thread_counts)->Unit(benchmark::kMillisecond)->UseRealTime();

// The survey on the calling thread alone, every strength on one plan whose
// kernel is built for one instruction set.
void BM_SurveyBuild(benchmark::State& state) {
    const auto build = static_cast<KernelBuild>(state.range(0));
    state.SetLabel(kernel_build_name(build));
    if (!kernel_build_supported(build)) {
        state.SkipWithError("this processor does not run this build");
        return;
    }
    const PlanetTable planets;
    const StrengthGrid grid;
    StrengthPlan plan(grid);
    plan.use_kernel_build(build);
    KernelScratch scratch(grid.samples);
    std::vector<double> rho(static_cast<std::size_t>(grid.sigma_samples));
    const int run = kernel_lanes(build);
    for (auto _ : state) {
        for (const StrengthInput& input : survey_inputs(planets)) {
            plan.prepare(planets, strength_args(input));
            for (int j = 0; j < grid.sigma_samples; j += run) {
                plan.rho_samples(j, std::min(run, grid.sigma_samples - j),
                                 &rho[static_cast<std::size_t>(j)], scratch);
            }
            benchmark::DoNotOptimize(reduce_samples(rho, plan.kepler_failures()).drho);
        }
    }
}
BENCHMARK(BM_SurveyBuild)
    ->Arg(static_cast<int>(KernelBuild::avx512))
    ->Arg(static_cast<int>(KernelBuild::avx2))
    ->Arg(static_cast<int>(KernelBuild::baseline))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The dialogue's worked example: max p 8, max q 4, Jupiter and Saturn, 2.8
// to 3.0 au, e 0.3, i 35, argper 127: 2 resonances.
std::vector<StrengthInput> worked_example_inputs(const PlanetTable& planets) {
    std::vector<StrengthInput> inputs;
    const SearchBounds bounds{8.0, 4.0, {{5, 6}}, 2.8, 3.0};
    for (const Resonance& r : search_resonances(bounds, planets).resonances) {
        inputs.push_back(StrengthInput{r, r.location, Orbit{0.3, 35.0, 127.0}});
    }
    return inputs;
}

void BM_WorkedExampleEngine(benchmark::State& state) {
    const PlanetTable planets;
    StrengthEngine engine;
    for (auto _ : state) {
        compute_all(engine, planets, worked_example_inputs(planets));
    }
}
BENCHMARK(BM_WorkedExampleEngine)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WorkedExamplePlainTranscription(benchmark::State& state) {
    const PlanetTable planets;
    for (auto _ : state) {
        for (const StrengthInput& input : worked_example_inputs(planets)) {
            benchmark::DoNotOptimize(plain_fuerza3(planets, strength_args(input)).drho);
        }
    }
}
BENCHMARK(BM_WorkedExamplePlainTranscription)->Unit(benchmark::kMillisecond)->UseRealTime();

// One resonance of each |k2| with Jupiter and Saturn, its 36 samples spread
// over the engine's threads.
StrengthInput single_resonance(const PlanetTable& planets, std::int32_t k0, std::int32_t k1,
                               std::int32_t k2) {
    const double a = *nominal_location(planets, {5, 6}, k0, k1, k2);
    return StrengthInput{Resonance{5, 6, k0, k1, k2, a}, a, Orbit{0.3, 35.0, 127.0}};
}

StrengthInput resonance_for_k2(const PlanetTable& planets, std::int64_t k2) {
    switch (k2) {
        case 1: return single_resonance(planets, 2, -5, 1);
        case 2: return single_resonance(planets, 2, -5, 2);
        default: return single_resonance(planets, 3, -4, -6);
    }
}

void BM_StrengthAllThreads(benchmark::State& state) {
    const PlanetTable planets;
    const std::vector<StrengthInput> inputs = {resonance_for_k2(planets, state.range(0))};
    StrengthEngine engine;
    for (auto _ : state) {
        compute_all(engine, planets, inputs);
    }
}
void BM_StrengthPlainTranscription(benchmark::State& state) {
    const PlanetTable planets;
    const StrengthArgs args = strength_args(resonance_for_k2(planets, state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(plain_fuerza3(planets, args).drho);
    }
}
BENCHMARK(BM_StrengthPlainTranscription)->Arg(1)->Arg(2)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StrengthAllThreads)->Arg(1)->Arg(2)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tbres
