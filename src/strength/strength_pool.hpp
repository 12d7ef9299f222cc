#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "strength/fuerza3.hpp"
#include "strength/strength_plan.hpp"
#include "survey/planet_table.hpp"

namespace tbres {

// Computes the strengths of a list of resonances on a fixed set of
// threads, and hands each result back in list order, as soon as it and all
// before it are complete.
//
// The work is split by the shape of the problem, never by the number of
// threads: one task prepares a resonance (its sigma-independent terms), one
// task computes one of its 36 rho samples, and the samples are reduced in
// index order. Every result is therefore bit-identical to fuerza3's, for
// any number of threads and any scheduling.
//
// A fixed number of resonances is in progress at a time, each in a slot of
// its own allocated once, so memory does not grow with the list.
class StrengthPool {
public:
    using ArgsOf = std::function<ResonanceArgs(std::int32_t m)>;
    using Deliver = std::function<void(std::int32_t m, const StrengthResult& result)>;

    // thread_count 0 means one thread per processor of the machine.
    explicit StrengthPool(unsigned thread_count = 0);
    StrengthPool(const StrengthPool&) = delete;
    StrengthPool& operator=(const StrengthPool&) = delete;
    ~StrengthPool();

    unsigned thread_count() const { return static_cast<unsigned>(workers_.size()); }

    // Computes resonances m = 1 .. count, whose arguments args_of(m) gives,
    // and calls deliver(m, result) on the calling thread for m = 1, 2, ...
    // in order. An exception thrown by deliver stops the computation and
    // leaves compute() with it.
    void compute(const PlanetTable& planets, std::int32_t count, const ArgsOf& args_of,
                 const Deliver& deliver);

private:
    struct Slot;
    struct Task {
        Slot* slot = nullptr;
        int sample = 0;  // 0: prepare the resonance; 1..36: compute that rho sample
    };

    void work(const std::stop_token& stop);
    bool next_task(Task& task);
    void run_task(const Task& task);
    Slot& slot_of(std::int32_t m);
    void cancel(std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;
    std::condition_variable_any work_ready_;
    std::condition_variable result_ready_;
    std::vector<std::unique_ptr<Slot>> slots_;
    const PlanetTable* planets_ = nullptr;
    int running_ = 0;  // tasks being run outside the mutex
    std::vector<std::jthread> workers_;
};

}  // namespace tbres
