#include "strength/strength_pool.hpp"

#include <algorithm>
#include <array>

namespace tbres {

struct StrengthPool::Slot {
    StrengthPlan plan;
    ResonanceArgs args{};
    std::array<double, sigma_samples> rho{};
    std::int32_t m = 0;  // the resonance in this slot, 0 when free
    bool prepare_claimed = false;
    bool prepared = false;
    int samples_claimed = 0;
    int samples_done = 0;

    void admit(std::int32_t resonance, const ResonanceArgs& resonance_args) {
        m = resonance;
        args = resonance_args;
        prepare_claimed = false;
        prepared = false;
        samples_claimed = 0;
        samples_done = 0;
    }
    bool complete() const { return samples_done == sigma_samples; }
};

namespace {

unsigned machine_threads() { return std::max(1U, std::thread::hardware_concurrency()); }

}  // namespace

StrengthPool::StrengthPool(unsigned thread_count) {
    const unsigned threads = thread_count == 0 ? machine_threads() : thread_count;
    // One resonance more than threads keeps every thread busy while the
    // oldest resonance finishes and is handed back.
    for (unsigned s = 0; s <= threads; ++s) {
        slots_.push_back(std::make_unique<Slot>());
    }
    for (unsigned t = 0; t < threads; ++t) {
        workers_.emplace_back([this](const std::stop_token& stop) { work(stop); });
    }
}

// Each worker's stop request wakes it from its wait; the jthreads join.
StrengthPool::~StrengthPool() = default;

// The oldest resonance's tasks come first, so that results are handed back
// as early as possible. Caller holds the mutex.
bool StrengthPool::next_task(Task& task) {
    Slot* oldest = nullptr;
    for (auto& slot : slots_) {
        Slot& s = *slot;
        if (s.m == 0 || (s.prepared ? s.samples_claimed == sigma_samples : s.prepare_claimed)) {
            continue;
        }
        if (oldest == nullptr || s.m < oldest->m) {
            oldest = &s;
        }
    }
    if (oldest == nullptr) {
        return false;
    }
    task.slot = oldest;
    if (!oldest->prepared) {
        oldest->prepare_claimed = true;
        task.sample = 0;
    } else {
        task.sample = ++oldest->samples_claimed;
    }
    return true;
}

void StrengthPool::run_task(const Task& task) {
    Slot& slot = *task.slot;
    if (task.sample == 0) {
        // No sample task of this slot runs before it is marked prepared.
        slot.plan.prepare(*planets_, slot.args);
    } else {
        slot.rho[static_cast<std::size_t>(task.sample - 1)] = slot.plan.rho_sample(task.sample);
    }
}

void StrengthPool::work(const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    for (;;) {
        Task task;
        if (!work_ready_.wait(lock, stop, [&] { return next_task(task); })) {
            return;
        }
        ++running_;
        lock.unlock();
        run_task(task);
        lock.lock();
        --running_;
        Slot& slot = *task.slot;
        if (task.sample == 0) {
            slot.prepared = true;
            work_ready_.notify_all();
        } else {
            ++slot.samples_done;
        }
        result_ready_.notify_all();
    }
}

StrengthPool::Slot& StrengthPool::slot_of(std::int32_t m) {
    return **std::find_if(slots_.begin(), slots_.end(),
                          [m](const auto& slot) { return slot->m == m; });
}

// Frees every slot, so that no further task starts, and waits for the
// tasks already running.
void StrengthPool::cancel(std::unique_lock<std::mutex>& lock) {
    for (auto& slot : slots_) {
        slot->m = 0;
    }
    result_ready_.wait(lock, [this] { return running_ == 0; });
}

void StrengthPool::compute(const PlanetTable& planets, std::int32_t count, const ArgsOf& args_of,
                           const Deliver& deliver) {
    std::unique_lock lock(mutex_);
    planets_ = &planets;
    std::int32_t admitted = 0;
    for (auto& slot : slots_) {
        if (admitted < count) {
            ++admitted;
            slot->admit(admitted, args_of(admitted));
        }
    }
    work_ready_.notify_all();
    for (std::int32_t m = 1; m <= count; ++m) {
        Slot& slot = slot_of(m);
        result_ready_.wait(lock, [&slot] { return slot.complete(); });
        const StrengthResult result = reduce_samples(slot.rho, slot.plan.kepler_failures());
        slot.m = 0;
        if (admitted < count) {
            ++admitted;
            slot.admit(admitted, args_of(admitted));
            work_ready_.notify_all();
        }
        lock.unlock();
        try {
            deliver(m, result);
        } catch (...) {
            lock.lock();
            cancel(lock);
            throw;
        }
        lock.lock();
    }
}

}  // namespace tbres
