#include "strength_runs.hpp"

#include <pybind11/pybind11.h>

#include "core/strength_engine.hpp"

namespace tbres::python {

namespace py = pybind11;

void check_signals() {
    if (PyErr_CheckSignals() != 0) {
        throw py::error_already_set();
    }
}

std::vector<Strength> compute_strengths(const PlanetTable& planets,
                                        const std::vector<StrengthInput>& inputs,
                                        unsigned thread_count, const StrengthGrid& grid) {
    std::vector<Strength> results(inputs.size());
    const py::gil_scoped_release unlocked;
    StrengthEngine engine(thread_count, grid);
    engine.compute(
        planets, inputs.size(), [&inputs](std::size_t job) { return inputs[job]; },
        [&results](std::size_t job, const StrengthInput&, const Strength& result) {
            results[job] = result;
        },
        [] {
            const py::gil_scoped_acquire locked;
            check_signals();
        });
    return results;
}

}  // namespace tbres::python
