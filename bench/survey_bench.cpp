// The whole computation of a survey, and one resonance's strength on all
// threads, each beside the plain transcription of the method on one thread.
#include <benchmark/benchmark.h>

#include <cmath>
#include <thread>

#include "reference/plain_fuerza3.hpp"
#include "strength/fuerza3.hpp"
#include "strength/strength_pool.hpp"
#include "survey/planet_table.hpp"
#include "survey/resonance_search.hpp"
#include "survey/strength_args.hpp"

namespace tbres {
namespace {

// Answers 12; 4; 5,6; 2.0,4.0; 0.1,5,60: 57 resonances with Jupiter and Saturn.
constexpr SearchBounds survey_bounds{12.0, 12, 4.0, 5, 6, 2.0, 4.0};
const Answers survey_answers{12.0, 4.0, 5, 6, 2.0, 4.0, 0.1, 5.0, 60.0};

ResonanceArgs args_of(const KeptResonance& resonance, std::int32_t m) {
    return strength_args(m, resonance, survey_answers);
}

const KeptList& survey_list(ResonanceSearch& search, const PlanetTable& planets) {
    return search.run(survey_bounds, planets, [] {});
}

void BM_SurveyPlainTranscription(benchmark::State& state) {
    const PlanetTable planets = make_planet_table();
    ResonanceSearch search;
    for (auto _ : state) {
        const KeptList& kept = survey_list(search, planets);
        for (std::int32_t m = 1; m <= kept.count(); ++m) {
            benchmark::DoNotOptimize(plain_fuerza3(planets, args_of(kept[m], m)).drho);
        }
    }
}
BENCHMARK(BM_SurveyPlainTranscription)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_SurveyPool(benchmark::State& state) {
    const PlanetTable planets = make_planet_table();
    ResonanceSearch search;
    StrengthPool pool(static_cast<unsigned>(state.range(0)));
    for (auto _ : state) {
        const KeptList& kept = survey_list(search, planets);
        pool.compute(
            planets, kept.count(), [&](std::int32_t m) { return args_of(kept[m], m); },
            [](std::int32_t, const StrengthResult& result) {
                benchmark::DoNotOptimize(result.drho);
            });
    }
}

void pool_sizes(benchmark::internal::Benchmark* bench) {
    const auto machine = static_cast<std::int64_t>(std::max(1U, std::thread::hardware_concurrency()));
    for (std::int64_t threads = 1; threads < machine; threads *= 2) {
        bench->Arg(threads);
    }
    bench->Arg(machine);
}
BENCHMARK(BM_SurveyPool)->Apply(pool_sizes)->Unit(benchmark::kMillisecond)->UseRealTime();

// One resonance of each |k2| with Jupiter and Saturn, its 36 samples spread
// over the pool's threads.
ResonanceArgs single_resonance(const PlanetTable& planets, double k0, double k1, double k2) {
    const double degree = std::atan(1.0) * 8.0 * 0.5 / 180.0;
    double s = k1 * planets.xnpla[5];
    s = k2 * planets.xnpla[6] + s;
    const double a = std::pow(-(s / k0), -0.6666666666666666);
    return ResonanceArgs{1, a, 5, 6, k0, k1, k2, 127.0 * degree, 35.0 * degree, 0.3};
}

ResonanceArgs resonance_for_k2(const PlanetTable& planets, std::int64_t k2) {
    switch (k2) {
        case 1: return single_resonance(planets, 2.0, -5.0, 1.0);
        case 2: return single_resonance(planets, 2.0, -5.0, 2.0);
        default: return single_resonance(planets, 3.0, -4.0, -6.0);
    }
}

void BM_Fuerza3AllThreads(benchmark::State& state) {
    const PlanetTable planets = make_planet_table();
    const ResonanceArgs args = resonance_for_k2(planets, state.range(0));
    StrengthPool pool;
    for (auto _ : state) {
        pool.compute(
            planets, 1, [&](std::int32_t) { return args; },
            [](std::int32_t, const StrengthResult& result) {
                benchmark::DoNotOptimize(result.drho);
            });
    }
}
void BM_Fuerza3PlainTranscription(benchmark::State& state) {
    const PlanetTable planets = make_planet_table();
    const ResonanceArgs args = resonance_for_k2(planets, state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(plain_fuerza3(planets, args).drho);
    }
}
BENCHMARK(BM_Fuerza3PlainTranscription)->Arg(1)->Arg(2)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK(BM_Fuerza3AllThreads)->Arg(1)->Arg(2)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tbres

BENCHMARK_MAIN();
