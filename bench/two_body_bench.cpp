// A two-body strength beside a three-body one at the same samples, one
// thread: the 3:2 with Jupiter (|k1| = 3), the 1:1 with Jupiter and the 7:1
// with Jupiter (|k1| = 7), against Jupiter-Saturn (1, -2, -1) and (2, -5, 2)
// (|k2| = 1 and 2), at N = 180 and 360 mean anomalies (the three-body
// strength's N longitudes of planet 1 too), 36 critical angles, e = 0.3,
// i = 35 deg, w = 127 deg, each at its nominal location.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "core/resonance_search.hpp"
#include "core/strength.hpp"
#include "core/two_body_search.hpp"

namespace {

using tbres::PlanetTable;

struct Coefficients {
    std::int32_t k0, k1, k2;
};

constexpr Coefficients two_body[] = {{2, -3, 0}, {1, -1, 0}, {1, -7, 0}};
constexpr Coefficients three_body[] = {{1, -2, -1}, {2, -5, 2}};

tbres::StrengthArgs args_of(const PlanetTable& planets, const Coefficients& k) {
    const bool one_planet = k.k2 == 0;
    const double a = one_planet ? *tbres::two_body_location(planets, 5, k.k0, k.k1)
                                : *tbres::nominal_location(planets, {5, 6}, k.k0, k.k1, k.k2);
    const tbres::Resonance resonance{5, one_planet ? 0 : 6, k.k0, k.k1, k.k2, a};
    return tbres::strength_args(planets, tbres::StrengthInput{resonance, a, {0.3, 35.0, 127.0}});
}

void run(benchmark::State& state, const Coefficients& k) {
    const PlanetTable planets;
    const tbres::StrengthArgs args = args_of(planets, k);
    const tbres::StrengthGrid grid{static_cast<std::int32_t>(state.range(1)), 36};
    for (auto _ : state) {
        benchmark::DoNotOptimize(tbres::compute_strength(planets, args, grid));
    }
    std::string label = std::to_string(k.k0) + "," + std::to_string(k.k1);
    if (k.k2 != 0) {
        label += ",";
        label += std::to_string(k.k2);
    }
    state.SetLabel(label);
}

void BM_TwoBodyStrength(benchmark::State& state) { run(state, two_body[state.range(0)]); }
void BM_ThreeBodyStrength(benchmark::State& state) { run(state, three_body[state.range(0)]); }

BENCHMARK(BM_TwoBodyStrength)->ArgsProduct({{0, 1, 2}, {180, 360}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ThreeBodyStrength)->ArgsProduct({{0, 1}, {180, 360}})->Unit(benchmark::kMicrosecond);

}  // namespace
