// One resonance's strength on one thread: the production kernel beside the
// plain transcription of the method, for 1, 2 and 6 longitudes of planet 2,
// each build of the kernel that the processor runs (AVX-512, AVX2, baseline)
// with its cost per sample, and the kernel on twice the samples of M and
// lambda1 (four times the work). Jupiter and Saturn, e = 0.3, i = 35 deg, w = 127 deg, at the
// nominal location. Beside them, the resonant term and its libration
// forecast for the same inputs, the cost of a forecast column.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>
#include <string>

#include "core/kernel_build.hpp"
#include "core/planet_two_terms.hpp"
#include "core/resonance_search.hpp"
#include "core/resonant_term.hpp"
#include "core/strength.hpp"
#include "core/strength_plan.hpp"
#include "reference/plain_fuerza3.hpp"

namespace {

using tbres::PlanetTable;
using tbres::StrengthArgs;

struct Coefficients {
    std::int32_t k0, k1, k2;
};

// |k2| = 1, 2 and 6.
constexpr Coefficients coefficients[] = {{1, -2, -1}, {2, -5, 2}, {1, 2, -6}};

tbres::StrengthInput jupiter_saturn_input(const PlanetTable& planets, const Coefficients& k) {
    const double a = *tbres::nominal_location(planets, {5, 6}, k.k0, k.k1, k.k2);
    const tbres::Resonance resonance{5, 6, k.k0, k.k1, k.k2, a};
    return tbres::StrengthInput{resonance, a, {0.3, 35.0, 127.0}};
}

StrengthArgs jupiter_saturn(const PlanetTable& planets, const Coefficients& k) {
    return tbres::strength_args(jupiter_saturn_input(planets, k));
}

template <typename Strength>
void run(benchmark::State& state, Strength strength) {
    const PlanetTable planets;
    const Coefficients& k = coefficients[state.range(0)];
    const StrengthArgs args = jupiter_saturn(planets, k);
    for (auto _ : state) {
        benchmark::DoNotOptimize(strength(planets, args));
    }
    state.SetLabel("|k2| = " + std::to_string(std::abs(k.k2)));
}

void BM_Strength(benchmark::State& state) {
    run(state, [](const PlanetTable& p, const StrengthArgs& a) { return tbres::compute_strength(p, a); });
}
void BM_PlainTranscription(benchmark::State& state) {
    run(state, [](const PlanetTable& p, const StrengthArgs& a) { return tbres::plain_fuerza3(p, a); });
}

BENCHMARK(BM_Strength)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The whole strength (its preparation and every sample) on the kernel built
// for one instruction set, as (build, k2 index); per_sample is the time
// over the S N^2 |k2| samples of the method's grid, in seconds.
void BM_StrengthBuild(benchmark::State& state) {
    const auto build = static_cast<tbres::KernelBuild>(state.range(0));
    const Coefficients& k = coefficients[state.range(1)];
    if (!tbres::kernel_build_supported(build)) {
        state.SkipWithError((std::string(tbres::kernel_build_name(build)) +
                             ": this processor does not run it").c_str());
        return;
    }
    const PlanetTable planets;
    const StrengthArgs args = jupiter_saturn(planets, k);
    const tbres::StrengthGrid grid;
    tbres::StrengthPlan plan(grid);
    plan.use_kernel_build(build);
    tbres::KernelScratch scratch(grid.samples);
    std::vector<double> rho(static_cast<std::size_t>(grid.sigma_samples));
    const int run = tbres::kernel_lanes(build);
    for (auto _ : state) {
        plan.prepare(planets, args);
        for (int j = 0; j < grid.sigma_samples; j += run) {
            plan.rho_samples(j, std::min(run, grid.sigma_samples - j),
                             &rho[static_cast<std::size_t>(j)], scratch);
        }
        benchmark::DoNotOptimize(rho.data());
    }
    const double samples = static_cast<double>(grid.sigma_samples) * grid.samples * grid.samples *
                           std::abs(k.k2);
    state.counters["per_sample"] = benchmark::Counter(
        samples, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetLabel(std::string(tbres::kernel_build_name(build)) +
                   ", |k2| = " + std::to_string(std::abs(k.k2)));
}
BENCHMARK(BM_StrengthBuild)
    ->ArgsProduct({{static_cast<int>(tbres::KernelBuild::avx512),
                    static_cast<int>(tbres::KernelBuild::avx2),
                    static_cast<int>(tbres::KernelBuild::baseline)},
                   {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainTranscription)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_ResonantTermForecast(benchmark::State& state) {
    const PlanetTable planets;
    const Coefficients& k = coefficients[state.range(0)];
    const tbres::StrengthInput input = jupiter_saturn_input(planets, k);
    for (auto _ : state) {
        const tbres::ResonantTerm term = tbres::compute_resonant_term(planets, input);
        benchmark::DoNotOptimize(
            tbres::forecast_libration(term, tbres::PlanetCoupling::interacting));
    }
    state.SetLabel("|k2| = " + std::to_string(std::abs(k.k2)));
}
BENCHMARK(BM_ResonantTermForecast)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The strength at |k2| = 1 and 2 with N = 180 and 360 mean anomalies and
// planet-1 longitudes, as (k2 index, N).
void BM_StrengthSamples(benchmark::State& state) {
    const tbres::StrengthGrid grid{static_cast<std::int32_t>(state.range(1)), 36};
    run(state, [&grid](const PlanetTable& p, const StrengthArgs& a) {
        return tbres::compute_strength(p, a, grid);
    });
}
BENCHMARK(BM_StrengthSamples)
    ->ArgsProduct({{0, 1}, {180, 360}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
