// One resonance's strength on one thread: the production kernel beside the
// plain transcription of the method, for 1, 2 and 6 longitudes of planet 2.
// Jupiter and Saturn, e = 0.3, i = 35 deg, w = 127 deg, at the nominal location.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "reference/plain_fuerza3.hpp"
#include "strength/fuerza3.hpp"

namespace {

using tbres::PlanetTable;
using tbres::ResonanceArgs;

struct Coefficients {
    double k0, k1, k2;
};

// |k2| = 1, 2 and 6.
constexpr Coefficients coefficients[] = {{1, -2, -1}, {2, -5, 2}, {1, 2, -6}};

ResonanceArgs jupiter_saturn(const PlanetTable& planets, const Coefficients& k) {
    const double degree = std::atan(1.0) * 8.0 * 0.5 / 180.0;
    double s = k.k1 * planets.xnpla[5];
    s = k.k2 * planets.xnpla[6] + s;
    const double n = -(s / k.k0);
    const double a = std::pow(n, -0.6666666666666666);
    return ResonanceArgs{1, a, 5, 6, k.k0, k.k1, k.k2, 127.0 * degree, 35.0 * degree, 0.3};
}

template <typename Strength>
void run(benchmark::State& state, Strength strength) {
    const PlanetTable planets = tbres::make_planet_table();
    const Coefficients& k = coefficients[state.range(0)];
    const ResonanceArgs args = jupiter_saturn(planets, k);
    for (auto _ : state) {
        benchmark::DoNotOptimize(strength(planets, args));
    }
    state.SetLabel("|k2| = " + std::to_string(static_cast<int>(std::abs(k.k2))));
}

void BM_fuerza3(benchmark::State& state) { run(state, tbres::fuerza3); }
void BM_plain_fuerza3(benchmark::State& state) { run(state, tbres::plain_fuerza3); }

BENCHMARK(BM_fuerza3)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_plain_fuerza3)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
