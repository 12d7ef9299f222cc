#include "dynamics/work_pool.hpp"

#include <utility>

#include "core/floating_point_environment.hpp"

namespace tbres {

WorkPool::WorkPool(unsigned threads) {
    threads_.reserve(threads);
    for (unsigned i = 0; i < threads; ++i) {
        threads_.emplace_back([this] { work(); });
    }
}

WorkPool::~WorkPool() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        quitting_ = true;
    }
    batch_ready_.notify_all();
    for (std::thread& t : threads_) {
        t.join();
    }
}

void WorkPool::fail(std::exception_ptr failure) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!failure_) {
        failure_ = std::move(failure);
    }
    stopped_.store(true);
}

void WorkPool::work() {
    const DefaultFloatingPoint environment;
    std::uint64_t seen = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        batch_ready_.wait(lock, [&] { return quitting_ || batch_ != seen; });
        if (quitting_) {
            return;
        }
        seen = batch_;
        const std::function<void(std::size_t)>& task = *task_;
        const std::size_t count = count_;
        lock.unlock();
        while (!stopped_.load(std::memory_order_relaxed)) {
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
        if (--busy_ == 0) {
            batch_done_.notify_all();
        }
    }
}

void WorkPool::run(std::size_t count, const std::function<void(std::size_t)>& task,
                   const std::function<void()>& waiting, std::chrono::milliseconds interval) {
    std::unique_lock<std::mutex> lock(mutex_);
    task_ = &task;
    count_ = count;
    next_.store(0);
    stopped_.store(false);
    failure_ = nullptr;
    busy_ = size();
    ++batch_;
    batch_ready_.notify_all();
    while (!batch_done_.wait_for(lock, interval, [&] { return busy_ == 0; })) {
        if (!waiting || stopped_.load()) {
            continue;
        }
        lock.unlock();
        try {
            waiting();
        } catch (...) {
            lock.lock();
            if (!failure_) {
                failure_ = std::current_exception();
            }
            stopped_.store(true);
            continue;
        }
        lock.lock();
    }
    task_ = nullptr;
    if (failure_) {
        std::rethrow_exception(std::exchange(failure_, nullptr));
    }
}

}  // namespace tbres
