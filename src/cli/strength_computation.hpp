#pragma once

#include <cstddef>

#include "core/engine_shelf.hpp"
#include "core/planets.hpp"
#include "core/strength_engine.hpp"

namespace tbres::cli {

// Where the strengths of a batch run are computed: on this process's threads
// (LocalComputation), or spread over the processes of a cluster job. The
// front end hands it the jobs and gets the results back in job order, with
// the same bits whichever computation runs them.
class StrengthComputation {
public:
    virtual ~StrengthComputation() = default;

    // Computes jobs 0 .. count - 1 as StrengthEngine::compute does: input_of
    // is called once a job, in job order (so that a caller may read its
    // inputs from a stream), deliver once a job in job order, poll now and
    // then; all three on the calling thread. An exception from any of them
    // ends the computation and leaves compute() with it. Every strength is
    // averaged over `grid`. `threads` is the --threads setting, 0 when not
    // given.
    virtual void compute(const PlanetTable& planets, const StrengthGrid& grid, unsigned threads,
                         std::size_t count,
                         const StrengthEngine::InputOf& input_of,
                         const StrengthEngine::Deliver& deliver,
                         const StrengthEngine::Poll& poll) = 0;

protected:
    StrengthComputation() = default;
    StrengthComputation(const StrengthComputation&) = default;
    StrengthComputation& operator=(const StrengthComputation&) = default;
};

// The strengths on this process's threads: `threads` of them (at most
// threads_per_processor per processor), or one per processor this process
// may run on when 0. The engines are kept from one call to the next.
class LocalComputation final : public StrengthComputation {
public:
    void compute(const PlanetTable& planets, const StrengthGrid& grid, unsigned threads,
                 std::size_t count, const StrengthEngine::InputOf& input_of,
                 const StrengthEngine::Deliver& deliver, const StrengthEngine::Poll& poll) override;

private:
    EngineShelf engines_;
};

}  // namespace tbres::cli
