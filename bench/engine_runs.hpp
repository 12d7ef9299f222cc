#pragma once

#include <benchmark/benchmark.h>

#include <vector>

#include "core/planets.hpp"
#include "core/strength.hpp"
#include "core/strength_engine.hpp"

namespace tbres {

// The survey the engine's benchmarks compute: max p 12, max q 4, Jupiter and
// Saturn, 2.0 to 4.0 au, e 0.1, i 5, argper 60: 57 resonances.
std::vector<StrengthInput> survey_inputs(const PlanetTable& planets);

// Every input on the engine, each result kept from being optimised away.
void compute_all(StrengthEngine& engine, const PlanetTable& planets,
                 const std::vector<StrengthInput>& inputs);

// Thread counts 1, 2, 4, ... below the processors this process may run on,
// and that count.
void thread_counts(benchmark::internal::Benchmark* bench);

}  // namespace tbres
