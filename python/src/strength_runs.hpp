#pragma once

#include <vector>

#include "core/planets.hpp"
#include "core/strength.hpp"

namespace tbres::python {

// The strengths of the inputs in their order, averaged over `grid`, computed
// by the core's engine on thread_count threads (0: one per processor this process may use), so
// with the bits of the command line for any thread count.
//
// Called with the GIL held. The GIL is released while the engine works and
// taken back at every poll of the engine (before each result and every
// 100 ms) only to run the pending signal handlers: when one raises (Ctrl-C:
// KeyboardInterrupt), the engine stops every task within one mean anomaly's
// work and the exception is raised here. thread_count is capped at
// threads_per_processor per processor. The engine is kept for the next call
// of the same thread count and grid (at most two are kept); its threads wait
// between calls, and none computes once the call has returned or raised.
std::vector<Strength> compute_strengths(const PlanetTable& planets,
                                        const std::vector<StrengthInput>& inputs,
                                        unsigned thread_count, const StrengthGrid& grid);

// Runs the pending signal handlers; raises what one of them raised. Called
// with the GIL held.
void check_signals();

}  // namespace tbres::python
