#include "strength_engine.hpp"

#include <algorithm>
#include <vector>

#include "floating_point_environment.hpp"
#include "processors.hpp"
#include "reduce_samples.hpp"
#include "strength_plan.hpp"

namespace tbres {

namespace {

// Plans for `threads` threads: one a thread, so that every thread can have
// a job of its own (a thread only ever holds the plan of the job it works
// on), within the memory of eight plans on the method's grid (about 200 MB):
// beyond eight, threads that share a job lose little, as the atlas of 54 624
// resonances on 15 threads took 3 min 35 s with 8 plans (168 MB) and 3 min
// 27 s with 15 (306 MB) before plans kept rows of memo entries. Never fewer
// than the jobs whose runs it takes to give every thread one.
unsigned plan_count(unsigned threads, int runs, const StrengthGrid& grid) {
    const std::size_t budget = 8 * StrengthPlan::memory_bytes(StrengthGrid{});
    const std::size_t affordable = budget / StrengthPlan::memory_bytes(grid);
    const unsigned needed = (threads + static_cast<unsigned>(runs) - 1) / static_cast<unsigned>(runs);
    return std::min(threads, std::max(needed, static_cast<unsigned>(std::min<std::size_t>(
                                                  affordable, threads))));
}

}  // namespace

struct StrengthEngine::Job {
    static constexpr std::int64_t free = -1;

    explicit Job(const StrengthGrid& grid) : rho(static_cast<std::size_t>(grid.sigma_samples)) {}

    std::int64_t job = free;
    StrengthArgs args{};
    Workspace* workspace = nullptr;  // while started and not complete
    bool prepared = false;
    int runs_claimed = 0;
    int runs_done = 0;
    bool complete = false;
    std::vector<double> rho;
    Strength result{};

    void admit(std::size_t new_job, const StrengthArgs& job_args) {
        job = static_cast<std::int64_t>(new_job);
        args = job_args;
        workspace = nullptr;
        prepared = false;
        runs_claimed = 0;
        runs_done = 0;
        complete = false;
    }
    bool waiting_to_start() const { return job != free && workspace == nullptr && !complete; }
    bool has_runs(int runs) const { return job != free && prepared && runs_claimed < runs; }
};

struct StrengthEngine::Workspace {
    explicit Workspace(const StrengthGrid& grid) : plan(grid) {}

    StrengthPlan plan;
    Job* holder = nullptr;
};

StrengthEngine::StrengthEngine(unsigned thread_count, const StrengthGrid& grid)
    : grid_(grid),
      runs_((grid.sigma_samples + StrengthPlan::samples_per_call() - 1) /
            StrengthPlan::samples_per_call()) {
    check_grid(grid);
    const unsigned threads = thread_count == 0 ? available_processors() : thread_count;
    const unsigned plans = plan_count(threads, runs_, grid_);
    for (unsigned p = 0; p < plans; ++p) {
        workspaces_.push_back(std::make_unique<Workspace>(grid_));
    }
    // Results wait here for their turn: room for every plan's job and as
    // many again that are complete behind a job that is not.
    for (unsigned r = 0; r < 2 * plans + 2; ++r) {
        records_.push_back(std::make_unique<Job>(grid_));
    }
    for (unsigned t = 0; t < threads; ++t) {
        workers_.emplace_back([this](const std::stop_token& stop) { work(stop); });
    }
}

// Each worker's stop request wakes it from its wait; the jthreads join.
StrengthEngine::~StrengthEngine() = default;

// Gives the oldest job not yet started a free plan. Caller holds the mutex.
bool StrengthEngine::start_job(Task& task) {
    const auto plan = std::find_if(workspaces_.begin(), workspaces_.end(),
                                   [](const auto& w) { return w->holder == nullptr; });
    if (plan == workspaces_.end()) {
        return false;
    }
    Job* oldest = nullptr;
    for (auto& record : records_) {
        if (record->waiting_to_start() && (oldest == nullptr || record->job < oldest->job)) {
            oldest = record.get();
        }
    }
    if (oldest == nullptr) {
        return false;
    }
    (*plan)->holder = oldest;
    oldest->workspace = plan->get();
    task = Task{oldest, 0};
    return true;
}

// The next run of the thread's last job; else a new job; else a run of the
// oldest job that has runs left. Caller holds the mutex.
bool StrengthEngine::next_task(Task& task, Job*& last) {
    if (last != nullptr && last->has_runs(runs_)) {
        task = Task{last, ++last->runs_claimed};
        return true;
    }
    if (start_job(task)) {
        last = task.job;
        return true;
    }
    Job* oldest = nullptr;
    for (auto& record : records_) {
        if (record->has_runs(runs_) && (oldest == nullptr || record->job < oldest->job)) {
            oldest = record.get();
        }
    }
    if (oldest == nullptr) {
        return false;
    }
    task = Task{oldest, ++oldest->runs_claimed};
    last = oldest;
    return true;
}

void StrengthEngine::run_task(const Task& task) {
    Job& job = *task.job;
    StrengthPlan& plan = job.workspace->plan;
    if (task.run == 0) {
        // No run of this job is handed out before it is marked prepared.
        plan.prepare(*planets_, job.args);
    } else {
        const int step = StrengthPlan::samples_per_call();
        const int first = (task.run - 1) * step;
        plan.rho_samples(first, std::min(step, grid_.sigma_samples - first),
                         &job.rho[static_cast<std::size_t>(first)]);
    }
}

// Caller holds the mutex.
void StrengthEngine::finish_task(const Task& task) {
    Job& job = *task.job;
    if (task.run == 0) {
        job.prepared = true;
        work_ready_.notify_all();
        return;
    }
    if (++job.runs_done < runs_) {
        return;
    }
    // Reduced here rather than on the caller's thread, whose floating-point
    // environment is the host's.
    job.result = reduce_samples(job.rho, job.workspace->plan.kepler_failures());
    job.workspace->holder = nullptr;
    job.workspace = nullptr;
    job.complete = true;
    work_ready_.notify_all();
    result_ready_.notify_all();
}

void StrengthEngine::work(const std::stop_token& stop) {
    // A host process may have changed the environment (flush-to-zero, say)
    // of the thread that started this one; results must not depend on it.
    const DefaultFloatingPoint environment;
    Job* last = nullptr;
    std::unique_lock lock(mutex_);
    for (;;) {
        Task task;
        if (!work_ready_.wait(lock, stop, [&] { return next_task(task, last); })) {
            return;
        }
        ++running_;
        lock.unlock();
        run_task(task);
        lock.lock();
        --running_;
        finish_task(task);
        if (running_ == 0) {
            result_ready_.notify_all();
        }
    }
}

StrengthEngine::Job& StrengthEngine::job_record(std::size_t job) {
    return *records_[job % records_.size()];
}

// Puts the job into its record. Its input is checked first, so a bad input
// throws before anything of it runs. Caller holds the mutex.
void StrengthEngine::admit(std::size_t job, const InputOf& input_of) {
    const StrengthArgs args = strength_args(*planets_, input_of(job));
    job_record(job).admit(job, args);
    ++admitted_;
    work_ready_.notify_all();
}

// Polls once before the wait and again after every poll_interval of it.
void StrengthEngine::wait_for(std::unique_lock<std::mutex>& lock, const Job& job,
                              const Poll& poll) {
    do {
        if (poll) {
            lock.unlock();
            poll();
            lock.lock();
        }
    } while (!result_ready_.wait_for(lock, poll_interval, [&job] { return job.complete; }));
}

// Frees every record, so that no further task starts, waits for the tasks
// already running, and then frees every plan.
void StrengthEngine::cancel(std::unique_lock<std::mutex>& lock) {
    for (auto& record : records_) {
        record->job = Job::free;
    }
    result_ready_.wait(lock, [this] { return running_ == 0; });
    for (auto& record : records_) {
        record->workspace = nullptr;
    }
    for (auto& workspace : workspaces_) {
        workspace->holder = nullptr;
    }
}

void StrengthEngine::run_jobs(std::unique_lock<std::mutex>& lock, std::size_t count,
                              const InputOf& input_of, const Deliver& deliver, const Poll& poll) {
    admitted_ = 0;
    delivered_ = 0;
    while (admitted_ < count && admitted_ < records_.size()) {
        admit(admitted_, input_of);
    }
    for (std::size_t job = 0; job < count; ++job) {
        Job& record = job_record(job);
        wait_for(lock, record, poll);
        const Strength result = std::move(record.result);
        record.job = Job::free;
        ++delivered_;
        if (admitted_ < count) {
            admit(admitted_, input_of);
        }
        lock.unlock();
        deliver(job, result);
        lock.lock();
    }
}

void StrengthEngine::compute(const PlanetTable& planets, std::size_t count,
                             const InputOf& input_of, const Deliver& deliver, const Poll& poll) {
    std::unique_lock lock(mutex_);
    planets_ = &planets;
    try {
        run_jobs(lock, count, input_of, deliver, poll);
    } catch (...) {
        if (!lock.owns_lock()) {
            lock.lock();
        }
        cancel(lock);
        throw;
    }
}

}  // namespace tbres
