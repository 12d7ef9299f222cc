/*
 * Hands batches of indexed tasks to long-lived threads. start() publishes a batch under the mutex
 * and raises its number, which wakes the workers; they draw indices from a shared atomic counter
 * without the lock. Each worker then checks in by lowering busy_, and finish() waits for the last
 * one before it rethrows a stored failure. The task is held by pointer, so run() must not return
 * before every worker has checked in.
 */
#include "core/work_pool.hpp"

#include <algorithm>
#include <utility>

#include "core/floating_point_environment.hpp"

namespace tbres {

WorkPool::WorkPool(unsigned threads) {
    const unsigned count = std::max(threads, 1U);
    threads_.reserve(count);
    try {
        for (unsigned i = 0; i < count; ++i) {
            threads_.emplace_back([this] { work(); });
        }
    } catch (...) {
        {
            // Threads already started are waiting in work(). They must be told to quit and be
            // joined, because destroying a joinable std::thread ends the program.
            const std::lock_guard lock(mutex_);
            quitting_ = true;
        }
        batch_ready_.notify_all();
        for (std::thread& t : threads_) {
            t.join();
        }
        throw;
    }
}

WorkPool::~WorkPool() {
    {
        const std::lock_guard lock(mutex_);
        quitting_ = true;
    }
    batch_ready_.notify_all();
    for (std::thread& t : threads_) {
        t.join();
    }
}

void WorkPool::fail(std::exception_ptr failure) {
    const std::lock_guard lock(mutex_);
    if (!failure_) {
        failure_ = std::move(failure);
    }
    stopped_.store(true);
}

void WorkPool::work() {
    const DefaultFloatingPoint environment;
    std::uint64_t seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        // Comparing batch numbers ignores spurious wake-ups, keeps a worker from joining the same
        // batch twice, and lets one that was not yet waiting at the notification still find the
        // batch.
        batch_ready_.wait(lock, [&] { return quitting_ || batch_ != seen; });
        if (quitting_) {
            return;
        }
        seen = batch_;
        const Task& task = *task_;
        const std::size_t count = count_;
        lock.unlock();
        while (!stopped_.load(std::memory_order_relaxed)) {
            // The increment gives each index to one thread. The counter overshoots: with 3 tasks
            // and 2 threads it ends at 5 if nothing fails, as each thread draws one index past the
            // end.
            const std::size_t i = next_.fetch_add(1, std::memory_order_relaxed);
            if (i >= count) {
                break;
            }
            try {
                task(i);
            } catch (...) {
                fail(std::current_exception());
            }
        }
        lock.lock();
        // Workers that ran no task check in as well, so an empty batch also completes and no
        // thread still reads the task once busy_ is 0.
        if (--busy_ == 0) {
            batch_done_.notify_all();
        }
    }
}

void WorkPool::start(std::size_t count, const Task& task) {
    const std::lock_guard lock(mutex_);
    task_ = &task;
    count_ = count;
    next_.store(0);
    stopped_.store(false);
    failure_ = nullptr;
    busy_ = size();
    ++batch_;
    batch_ready_.notify_all();
}

// Waits for the batch's threads and rethrows its first failure.
void WorkPool::finish(std::unique_lock<std::mutex>& lock) {
    batch_done_.wait(lock, [&] { return busy_ == 0; });
    task_ = nullptr;
    if (failure_) {
        std::rethrow_exception(std::exchange(failure_, nullptr));
    }
}

void WorkPool::run(std::size_t count, const Task& task, const std::function<void()>& beside) {
    start(count, task);
    try {
        beside();
    } catch (...) {
        // The failure is stored rather than thrown at once, since workers may still be using the
        // caller's task.
        fail(std::current_exception());
    }
    std::unique_lock lock(mutex_);
    finish(lock);
}

void WorkPool::run(std::size_t count, const Task& task, const std::function<void()>& waiting,
                   std::chrono::milliseconds interval) {
    start(count, task);
    std::unique_lock lock(mutex_);
    while (!batch_done_.wait_for(lock, interval, [&] { return busy_ == 0; })) {
        if (!waiting || stopped_.load()) {
            continue;
        }
        // The lock is released during waiting() so that workers can check in or report a failure.
        lock.unlock();
        try {
            waiting();
        } catch (...) {
            lock.lock();
            // The mutex is already held here, and fail() would lock it a second time. The loop
            // also needs it held to wait again.
            if (!failure_) {
                failure_ = std::current_exception();
            }
            stopped_.store(true);
            continue;
        }
        lock.lock();
    }
    finish(lock);
}

void WorkPool::run(std::size_t count, const Task& task) {
    start(count, task);
    std::unique_lock lock(mutex_);
    finish(lock);
}

}  // namespace tbres
