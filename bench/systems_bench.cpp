// A survey of each built-in system on every processor: the search and every
// strength, timed per strength, side by side in one run. The cost of a
// strength grows with |k2| (the second planet's longitudes averaged over),
// so each row also shows the survey's mean |k2| and the time per strength
// and unit of |k2|; the system itself (its masses, distances, central mass)
// changes no step of the computation.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/resonance_search.hpp"
#include "core/strength_engine.hpp"
#include "systems/builtin_systems.hpp"

namespace tbres {
namespace {

constexpr Orbit survey_orbit{0.1, 5.0, 60.0};

struct Survey {
    const char* system;
    std::vector<PlanetPair> pairs;
    double a_min;
    double a_max;
};

// Max p 12, max q 4 over the region of each system's small bodies: the main
// belt with Jupiter and Saturn (57 resonances); between Io and Callisto with
// the outer three satellites; between b and h with f, g and h.
const Survey surveys[] = {
    {"solar-system", {{5, 6}}, 2.0, 4.0},
    {"jupiter", {{2, 3}, {2, 4}, {3, 4}}, 0.0025, 0.0125},
    {"trappist-1", {{5, 6}, {5, 7}, {6, 7}}, 0.011, 0.062},
};

void BM_SurveyPerStrength(benchmark::State& state) {
    const Survey& survey = surveys[state.range(0)];
    const PlanetTable planets(*builtin_system(survey.system));
    StrengthEngine engine;
    double strengths = 0.0;
    double k2_sum = 0.0;
    for (auto _ : state) {
        const SearchResult found =
            search_resonances({12.0, 4.0, survey.pairs, survey.a_min, survey.a_max}, planets);
        engine.compute(
            planets, found.resonances.size(),
            [&](std::size_t job) {
                const Resonance& r = found.resonances[job];
                return StrengthInput{r, r.location, survey_orbit};
            },
            [](std::size_t, const StrengthInput&, const Strength& s) { benchmark::DoNotOptimize(s.drho); });
        strengths = static_cast<double>(found.resonances.size());
        k2_sum = 0.0;
        for (const Resonance& r : found.resonances) {
            k2_sum += std::abs(r.k2);
        }
    }
    state.SetLabel(survey.system);
    state.counters["strengths"] = strengths;
    state.counters["mean_abs_k2"] = k2_sum / strengths;
    state.counters["s_per_strength"] = benchmark::Counter(
        strengths, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["s_per_strength_k2"] = benchmark::Counter(
        k2_sum, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SurveyPerStrength)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tbres
