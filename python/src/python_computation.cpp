#include "python_computation.hpp"

#include <pybind11/pybind11.h>

#include <unistd.h>

#include <memory>
#include <mutex>
#include <optional>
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

void PythonComputation::compute(const PlanetTable& planets, const StrengthGrid& grid,
                                unsigned threads, std::size_t count,
                                const StrengthEngine::InputOf& input_of,
                                const StrengthEngine::Deliver& deliver,
                                const StrengthEngine::Poll& poll) {
    const py::gil_scoped_release unlocked;
    Lease lease(capped_thread_count(threads), grid);
    lease.engine().compute(planets, count, input_of, deliver, [&poll] {
        if (poll) {
            poll();
        }
        const py::gil_scoped_acquire locked;
        check_signals();
    });
}

namespace {

// The poll of an integration running without the GIL: the caller's, then
// the pending signal handlers with the GIL taken back.
frontend::ParticleComputation::Poll signals_checked(const frontend::ParticleComputation::Poll& poll) {
    return [&poll] {
        if (poll) {
            poll();
        }
        const py::gil_scoped_acquire locked;
        check_signals();
    };
}

}  // namespace

void PythonParticles::verify(const PlanetTable& planets, const VerificationSettings& settings,
                             unsigned threads, std::size_t first, std::size_t end,
                             const DeliverRows& deliver, const Poll& poll) {
    const py::gil_scoped_release unlocked;
    local_.verify(planets, settings, threads, first, end, deliver, signals_checked(poll));
}

BodyVerdicts PythonParticles::judge_bodies(const PlanetTable& planets,
                                           const IntegrationSettings& run, unsigned threads,
                                           std::span<const BodyAtEpoch> bodies,
                                           const Poll& poll) {
    std::optional<py::gil_scoped_release> unlocked;
    if (PyGILState_Check() != 0) {
        unlocked.emplace();
    }
    return local_.judge_bodies(planets, run, threads, bodies, signals_checked(poll));
}

}  // namespace tbres::python
