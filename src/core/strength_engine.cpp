#include "core/strength_engine.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "core/planet_two_terms.hpp"
#include "core/processors.hpp"
#include "core/reduce_samples.hpp"
#include "core/strength_plan.hpp"
#include "core/two_body_strength.hpp"

namespace tbres {

namespace {

// Plans for `threads` threads: one a thread, so that every thread can have
// a job of its own (a thread only ever holds the plan of the job it works
// on), within the memory of sixteen plans on the method's grid (about 400 MB
// of room); beyond that the threads share jobs, each taking its runs of the
// sigma samples. Threads that share a plan run slower than a thread alone
// on its own (the memos' lines pass between their caches): on 15 threads a
// plan a thread takes the survey from 0.57 to 0.75 of the speed of 15
// one-thread copies (docs/studies/strength-speed.md). Never fewer than the
// jobs whose runs it takes to give every thread one.
unsigned plan_count(unsigned threads, int runs, const StrengthGrid& grid) {
    const std::size_t budget = 16 * StrengthPlan::memory_bytes(StrengthGrid{});
    const std::size_t affordable = budget / StrengthPlan::memory_bytes(grid);
    const unsigned needed = (threads + static_cast<unsigned>(runs) - 1) / static_cast<unsigned>(runs);
    return std::min(threads, std::max(needed, static_cast<unsigned>(std::min<std::size_t>(
                                                  affordable, threads))));
}

// Samples a run: what every build of the kernel computes side by side. A
// thread that goes on with its own job takes as many runs at once as the
// fastest kernel computes side by side (two with AVX-512, eight samples); a
// thread that joins another's job, at the end of a list, takes one, so that
// the last tasks of a list are short.
constexpr int run_samples = 4;

}  // namespace

struct StrengthEngine::Job {
    static constexpr std::int64_t free = -1;

    explicit Job(const StrengthGrid& grid) : rho(static_cast<std::size_t>(grid.sigma_samples)) {}

    std::int64_t job = free;
    StrengthInput input{};
    StrengthArgs args{};
    Workspace* workspace = nullptr;  // while started and not complete
    bool prepared = false;
    int runs_claimed = 0;
    int runs_done = 0;
    bool complete = false;
    std::vector<double> rho;
    Strength result{};

    void admit(std::size_t new_job, StrengthInput&& job_input, const StrengthArgs& job_args) {
        job = static_cast<std::int64_t>(new_job);
        input = std::move(job_input);
        args = job_args;
        workspace = nullptr;
        prepared = false;
        runs_claimed = 0;
        runs_done = 0;
        complete = false;
    }
    // A two-body job is computed whole by its first task, with no plan.
    bool two_body() const { return args.k2 == 0.0; }
    bool waiting_to_start() const { return job != free && workspace == nullptr && !complete; }
    bool has_runs(int runs) const { return job != free && prepared && runs_claimed < runs; }
};

// A plan and the job that holds it. The plan is made by the first job given
// the workspace, on that job's thread, so that an engine whose list is
// short never makes the plans it does not use.
struct StrengthEngine::Workspace {
    std::optional<StrengthPlan> plan;
    Job* holder = nullptr;
};

StrengthEngine::StrengthEngine(unsigned thread_count, const StrengthGrid& grid)
    : grid_(grid),
      runs_((grid.sigma_samples + run_samples - 1) / run_samples),
      widest_task_(std::max(1, StrengthPlan::samples_per_call() / run_samples)),
      pool_(thread_count == 0 ? available_processors() : thread_count) {
    check_grid(grid);
    const unsigned plans = plan_count(pool_.size(), runs_, grid_);
    for (unsigned p = 0; p < plans; ++p) {
        workspaces_.push_back(std::make_unique<Workspace>());
    }
    // Results wait here for their turn: room for every plan's job and as
    // many again that are complete behind a job that is not.
    for (unsigned r = 0; r < 2 * plans + 2; ++r) {
        records_.push_back(std::make_unique<Job>(grid_));
    }
    workers_.resize(pool_.size());
}

StrengthEngine::~StrengthEngine() = default;

// Gives the oldest job not yet started a free plan: the thread's own, the
// one it started its last job on, when that is free. Caller holds the mutex.
bool StrengthEngine::start_job(Task& task, Workspace*& home) {
    Workspace* plan = home;
    if (plan == nullptr || plan->holder != nullptr) {
        const auto free_plan = std::find_if(workspaces_.begin(), workspaces_.end(),
                                            [](const auto& w) { return w->holder == nullptr; });
        if (free_plan == workspaces_.end()) {
            return false;
        }
        plan = free_plan->get();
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
    plan->holder = oldest;
    oldest->workspace = plan;
    home = plan;
    task = Task{oldest, 0};
    return true;
}

// The next runs of the thread's last job; else a new job; else a run of the
// oldest job that has runs left. Nothing once a task of the call has
// failed. Caller holds the mutex.
bool StrengthEngine::next_task(Task& task, Job*& last, Workspace*& home) {
    if (failure_) {
        return false;
    }
    if (last != nullptr && last->has_runs(runs_)) {
        // Wide on the job the thread started (on its own plan), single on
        // one it joined.
        const int widest = last->workspace == home ? widest_task_ : 1;
        const int runs = std::min(widest, runs_ - last->runs_claimed);
        task = Task{last, last->runs_claimed + 1, runs};
        last->runs_claimed += runs;
        return true;
    }
    if (start_job(task, home)) {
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
    task = Task{oldest, ++oldest->runs_claimed, 1};
    last = oldest;
    return true;
}

// Runs outside the mutex. A job's workspace is its own until it is
// prepared (no run is handed out before), so the plan is made here.
void StrengthEngine::run_task(const Task& task, std::unique_ptr<KernelScratch>& scratch) {
    Job& job = *task.job;
    std::optional<StrengthPlan>& plan = job.workspace->plan;
    if (task.run == 0 && job.two_body()) {
        job.result = compute_two_body_strength(*planets_, job.args, grid_, &cancelled_);
        return;
    }
    if (task.run == 0) {
        if (!plan) {
            plan.emplace(grid_);
        }
        plan->prepare(*planets_, job.args);
        return;
    }
    if (!scratch) {
        scratch = std::make_unique<KernelScratch>(grid_.samples);
    }
    const int first = (task.run - 1) * run_samples;
    plan->rho_samples(first, std::min(task.runs * run_samples, grid_.sigma_samples - first),
                      &job.rho[static_cast<std::size_t>(first)], *scratch, &cancelled_);
}

// Caller holds the mutex.
void StrengthEngine::finish_task(const Task& task) {
    Job& job = *task.job;
    if (task.run == 0 && job.two_body()) {
        complete(job);
        return;
    }
    if (task.run == 0) {
        job.prepared = true;
        work_ready_.notify_all();
        return;
    }
    job.runs_done += task.runs;
    if (job.runs_done < runs_) {
        return;
    }
    // Reduced here rather than on the caller's thread, whose floating-point
    // environment is the host's. The thread that finishes a job starts the
    // next one itself, so no other thread need be woken for its plan.
    job.result = reduce_samples(job.rho, job.workspace->plan->kepler_failures());
    complete(job);
}

// Caller holds the mutex.
void StrengthEngine::complete(Job& job) {
    job.workspace->holder = nullptr;
    job.workspace = nullptr;
    job.complete = true;
    result_ready_.notify_all();
}

// The first failure of a call is kept for the caller's thread; the tasks
// under way stop early and none starts. Caller holds the mutex.
void StrengthEngine::fail(std::exception_ptr failure) {
    if (!failure_) {
        failure_ = std::move(failure);
    }
    cancelled_.store(true, std::memory_order_relaxed);
    result_ready_.notify_all();
}

// One thread's share of a call: tasks until the call is over.
void StrengthEngine::work(Worker& worker) {
    std::unique_lock lock(mutex_);
    for (;;) {
        Task task;
        work_ready_.wait(lock,
                         [&] { return call_over_ || next_task(task, worker.last, worker.home); });
        if (call_over_) {
            return;
        }
        ++running_;
        lock.unlock();
        std::exception_ptr failure;
        try {
            run_task(task, worker.scratch);
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        --running_;
        if (failure) {
            fail(std::move(failure));
        } else {
            finish_task(task);
        }
        if (running_ == 0) {
            result_ready_.notify_all();
        }
    }
}

StrengthEngine::Job& StrengthEngine::job_record(std::size_t job) {
    return *records_[job % records_.size()];
}

// Puts the next job into its record, whose earlier job is delivered. Its
// input is asked for and checked without the lock, so that the threads go on
// meanwhile; a bad input throws before anything of it runs. Caller holds the
// mutex.
void StrengthEngine::admit(std::unique_lock<std::mutex>& lock, const InputOf& input_of) {
    const std::size_t job = admitted_;
    lock.unlock();
    StrengthInput input = input_of(job);
    const StrengthArgs args = strength_args(*planets_, input);
    lock.lock();
    job_record(job).admit(job, std::move(input), args);
    ++admitted_;
    work_ready_.notify_one();
}

// Polls once before the wait and again after every poll_interval of it;
// rethrows the failure of a task.
void StrengthEngine::wait_for(std::unique_lock<std::mutex>& lock, const Job& job,
                              const Poll& poll) {
    const auto done = [this, &job] { return job.complete || failure_ != nullptr; };
    do {
        if (poll) {
            lock.unlock();
            poll();
            lock.lock();
        }
    } while (!result_ready_.wait_for(lock, poll_interval, done));
    if (failure_) {
        std::rethrow_exception(failure_);
    }
}

// Frees every record, so that no further task starts, stops the tasks
// already running and waits for them, and then frees every plan.
void StrengthEngine::cancel(std::unique_lock<std::mutex>& lock) {
    cancelled_.store(true, std::memory_order_relaxed);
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
    while (admitted_ < count && admitted_ < records_.size()) {
        admit(lock, input_of);
    }
    for (std::size_t job = 0; job < count; ++job) {
        Job& record = job_record(job);
        wait_for(lock, record, poll);
        // Taken out before the record is given to the next job.
        const StrengthInput input = std::move(record.input);
        const Strength result = std::move(record.result);
        record.job = Job::free;
        if (admitted_ < count) {
            admit(lock, input_of);
        }
        lock.unlock();
        deliver(job, input, result);
        lock.lock();
    }
}

// One request wakes every thread once: each sees it and leaves the call.
// Caller holds the mutex.
void StrengthEngine::end_call(std::unique_lock<std::mutex>&) {
    call_over_ = true;
    work_ready_.notify_all();
}

// The calling thread's share of a call: admitting, waiting and delivering.
void StrengthEngine::serve(std::size_t count, const InputOf& input_of, const Deliver& deliver,
                           const Poll& poll) {
    std::unique_lock lock(mutex_);
    try {
        run_jobs(lock, count, input_of, deliver, poll);
    } catch (...) {
        if (!lock.owns_lock()) {
            lock.lock();
        }
        cancel(lock);
        end_call(lock);
        throw;
    }
    end_call(lock);
}

void StrengthEngine::compute(const PlanetTable& planets, std::size_t count,
                             const InputOf& input_of, const Deliver& deliver, const Poll& poll) {
    {
        const std::lock_guard lock(mutex_);
        planets_ = &planets;
        failure_ = nullptr;
        cancelled_.store(false, std::memory_order_relaxed);
        call_over_ = false;
    }
    pool_.run(
        workers_.size(), [this](std::size_t w) { work(workers_[w]); },
        [&] { serve(count, input_of, deliver, poll); });
}

}  // namespace tbres
