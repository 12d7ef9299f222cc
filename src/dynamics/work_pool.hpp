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

// A fixed set of threads that run the tasks of one batch at a time.
// Each task is an index; the threads take the next index as they finish
// the one before, so a batch's tasks may run in any order and on any
// thread. Each thread runs in the default floating-point environment.
class WorkPool {
public:
    explicit WorkPool(unsigned threads);
    WorkPool(const WorkPool&) = delete;
    WorkPool& operator=(const WorkPool&) = delete;
    ~WorkPool();

    unsigned size() const { return static_cast<unsigned>(threads_.size()); }

    // Runs task(0), ..., task(count - 1) and returns when all have run.
    // While it waits, it calls waiting() on the calling thread every
    // `interval`. The first exception of a task or of waiting() stops the
    // batch (tasks not yet started are not run) and is rethrown here once
    // no task runs any more.
    void run(std::size_t count, const std::function<void(std::size_t)>& task,
             const std::function<void()>& waiting, std::chrono::milliseconds interval);

private:
    void work();
    void fail(std::exception_ptr failure);

    std::mutex mutex_;
    std::condition_variable batch_ready_;
    std::condition_variable batch_done_;
    const std::function<void(std::size_t)>* task_ = nullptr;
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
