#include "strength_runs.hpp"

#include <pybind11/pybind11.h>

#include <unistd.h>

#include <memory>
#include <mutex>
#include <utility>

#include "core/engine_shelf.hpp"
#include "core/processors.hpp"
#include "core/strength_engine.hpp"

namespace tbres::python {

namespace py = pybind11;

void check_signals() {
    if (PyErr_CheckSignals() != 0) {
        throw py::error_already_set();
    }
}

namespace {

// The engines kept between calls, for the whole process: a call takes one
// off the shelf (so calls from several Python threads never share one) and
// puts it back when it is done, also when it raises. A child made by fork()
// has the engines' memory but not their threads: it forgets them and makes
// its own.
class SharedShelf {
public:
    std::unique_ptr<StrengthEngine> take(unsigned threads, const StrengthGrid& grid) {
        const std::lock_guard lock(mutex_);
        if (owner_ != ::getpid()) {
            shelf_.abandon();
            owner_ = ::getpid();
        }
        return shelf_.take(threads, grid);
    }

    void put_back(std::unique_ptr<StrengthEngine> engine) {
        const std::lock_guard lock(mutex_);
        shelf_.put_back(std::move(engine));
    }

private:
    std::mutex mutex_;
    pid_t owner_ = ::getpid();
    EngineShelf shelf_;
};

// Never destroyed: the engines' threads end with the process, with nothing
// to join while the interpreter shuts down.
SharedShelf& shared_shelf() {
    static SharedShelf* const shelf = new SharedShelf;
    return *shelf;
}

// An engine taken off the shelf for one call.
class Lease {
public:
    Lease(unsigned threads, const StrengthGrid& grid)
        : engine_(shared_shelf().take(threads, grid)) {}
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    ~Lease() { shared_shelf().put_back(std::move(engine_)); }

    StrengthEngine& engine() { return *engine_; }

private:
    std::unique_ptr<StrengthEngine> engine_;
};

}  // namespace

std::vector<Strength> compute_strengths(const PlanetTable& planets,
                                        const std::vector<StrengthInput>& inputs,
                                        unsigned thread_count, const StrengthGrid& grid) {
    std::vector<Strength> results(inputs.size());
    const py::gil_scoped_release unlocked;
    Lease lease(capped_thread_count(thread_count), grid);
    lease.engine().compute(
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
