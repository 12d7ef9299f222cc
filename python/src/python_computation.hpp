#pragma once

#include "frontend/particle_computation.hpp"
#include "frontend/strength_computation.hpp"

namespace tbres::python {

// The strengths of a Python call, computed by the core's engine with the
// bits of the command line for any thread count.
//
// Called with the GIL held. The GIL is released while the engine works and
// taken back at every poll of the engine (before each result and every
// 100 ms) only to run the pending signal handlers: when one raises (Ctrl-C:
// KeyboardInterrupt), the engine stops every task within one mean anomaly's
// work and the exception is raised here. The results are handed over with
// the GIL released. The threads are capped at threads_per_processor per
// processor. The engine is kept for the next call of the same thread count
// and grid (at most two are kept, for the whole process); its threads wait
// between calls, and none computes once the call has returned or raised.
class PythonComputation final : public frontend::StrengthComputation {
public:
    void compute(const PlanetTable& planets, const StrengthGrid& grid, unsigned threads,
                 std::size_t count, const StrengthEngine::InputOf& input_of,
                 const StrengthEngine::Deliver& deliver, const StrengthEngine::Poll& poll) override;
};

// The particles of a Python call's verifications, integrated with the bits
// of the command line for any thread count. Called with the GIL held; the
// GIL is released while the particles move and taken back at every poll of
// the integrator (at least every 100 ms) only to run the pending signal
// handlers, as for the strengths: Ctrl-C stops every thread within a block
// of steps and raises KeyboardInterrupt here. The integrator is kept for the
// next call of the same thread count. The bodies of a bodies run are judged
// the same way, called with the GIL held or not (a run judges them while it
// hands over the strengths, with the GIL released).
class PythonParticles final : public frontend::ParticleComputation {
public:
    void verify(const PlanetTable& planets, const VerificationSettings& settings,
                unsigned threads, std::size_t first, std::size_t end, const DeliverRows& deliver,
                const Poll& poll) override;

    BodyVerdicts judge_bodies(const PlanetTable& planets, const IntegrationSettings& run,
                              unsigned threads, std::span<const BodyAtEpoch> bodies,
                              const Poll& poll) override;

    std::size_t bodies_per_call(unsigned threads) override {
        return local_.bodies_per_call(threads);
    }

    // The integrator of `threads` threads (0: every processor).
    ParticleIntegrator& integrator(unsigned threads) { return local_.integrator(threads); }

private:
    frontend::LocalParticles local_;
};

// Runs the pending signal handlers; raises what one of them raised. Called
// with the GIL held.
void check_signals();

}  // namespace tbres::python
