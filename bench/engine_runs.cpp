#include "engine_runs.hpp"

#include <cstdint>

#include "core/processors.hpp"
#include "core/resonance_search.hpp"

namespace tbres {

std::vector<StrengthInput> survey_inputs(const PlanetTable& planets) {
    const SearchBounds bounds{12.0, 4.0, {{5, 6}}, 2.0, 4.0};
    std::vector<StrengthInput> inputs;
    for (const Resonance& r : search_resonances(bounds, planets).resonances) {
        inputs.push_back(StrengthInput{r, r.location, Orbit{0.1, 5.0, 60.0}});
    }
    return inputs;
}

void compute_all(StrengthEngine& engine, const PlanetTable& planets,
                 const std::vector<StrengthInput>& inputs) {
    engine.compute(
        planets, inputs.size(), [&](std::size_t job) { return inputs[job]; },
        [](std::size_t, const StrengthInput&, const Strength& result) {
            benchmark::DoNotOptimize(result.drho);
        });
}

void thread_counts(benchmark::internal::Benchmark* bench) {
    const auto machine = static_cast<std::int64_t>(available_processors());
    for (std::int64_t threads = 1; threads < machine; threads *= 2) {
        bench->Arg(threads);
    }
    bench->Arg(machine);
}

}  // namespace tbres
