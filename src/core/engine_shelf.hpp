#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "core/strength_engine.hpp"
#include "core/strength_grid.hpp"

namespace tbres {

// Engines kept for the next computation on the same thread count and grid.
// Making an engine starts its threads, and its first strengths touch its
// plans' memory afresh: for a call of one strength that is a sixth of its
// time (bench/engine_bench, OneStrength against OneStrengthOnAKeptEngine),
// and a caller making many small calls pays it each time. An engine taken
// off the shelf is the caller's
// until it is put back, so two computations never share one. At most
// `capacity` engines are kept (two: a grid and the doubled grid of a
// convergence check); the one put back longest ago is ended first. Not safe
// for concurrent use: a caller shared by threads guards it.
class EngineShelf {
public:
    explicit EngineShelf(std::size_t capacity = 2) : capacity_(capacity) {}

    // The kept engine of `threads` threads (0: one per processor this
    // process may run on) averaging over `grid`, taken off the shelf, or a
    // new one.
    std::unique_ptr<StrengthEngine> take(unsigned threads, const StrengthGrid& grid);

    // Keeps the engine for a later take().
    void put_back(std::unique_ptr<StrengthEngine> engine);

    // Forgets every kept engine without ending it: for a process made by
    // fork(), which has the engines' memory but not their threads.
    void abandon();

private:
    std::size_t capacity_;
    std::vector<std::unique_ptr<StrengthEngine>> kept_;  // oldest first
};

}  // namespace tbres
