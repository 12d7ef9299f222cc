#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tbres {

// A fixed set of threads that run the tasks of one batch at a time: the
// parallel loops of the strength engine, the particle integrator and the
// rows' forecasts.
//
// Each task is an index; the threads take the next index as they finish
// the one before, so a batch's tasks may run in any order and on any
// thread, and a result must never depend on which thread ran which task
// (each task writes its own results). Each thread runs in the default
// floating-point environment, whatever the environment of the thread that
// made the pool.
class WorkPool {
public:
    using Task = std::function<void(std::size_t index)>;

    // Starts `threads` threads (0 is taken as 1). Throws std::system_error
    // when the system cannot start them; none is left running then.
    explicit WorkPool(unsigned threads);
    WorkPool(const WorkPool&) = delete;
    WorkPool& operator=(const WorkPool&) = delete;
    // Waits for the threads to end; no batch may be running.
    ~WorkPool();

    unsigned size() const { return static_cast<unsigned>(threads_.size()); }

    // Runs task(0), ..., task(count - 1) on the pool's threads, each once,
    // and beside() on the calling thread meanwhile; returns once beside()
    // has returned and no task runs any more. The first exception of a task
    // or of beside() stops the batch (tasks not yet started are not run; a
    // task under way is not interrupted, so a task that waits for beside()
    // must be told by beside() itself to stop) and is rethrown here. Not
    // re-entrant: one batch at a time per pool, and none from a task.
    void run(std::size_t count, const Task& task, const std::function<void()>& beside);

    // The same with the calling thread waiting, calling waiting() every
    // `interval` until the tasks are done (never again once one has
    // failed). An empty waiting() is never called.
    void run(std::size_t count, const Task& task, const std::function<void()>& waiting,
             std::chrono::milliseconds interval);

    // Runs the tasks with the calling thread only waiting.
    void run(std::size_t count, const Task& task);

private:
    void work();
    void fail(std::exception_ptr failure);
    void start(std::size_t count, const Task& task);
    void finish(std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;
    std::condition_variable batch_ready_;
    std::condition_variable batch_done_;
    const Task* task_ = nullptr;
    std::size_t count_ = 0;
    std::atomic<std::size_t> next_{0};
    std::atomic<bool> stopped_{false};
    std::exception_ptr failure_;
    unsigned busy_ = 0;
    std::uint64_t batch_ = 0;
    bool quitting_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace tbres
