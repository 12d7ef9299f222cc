#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "planets.hpp"
#include "strength.hpp"
#include "strength_grid.hpp"

namespace tbres {

// Computes the strengths of a list of jobs on a fixed set of threads, and
// hands each result back in job order, as soon as it and all before it are
// complete.
//
// The work is split by the shape of the problem, never by the number of
// threads: one task prepares a job (its sigma-independent terms), one task
// computes a run of its rho samples side by side (as many as the kernel
// computes at once, consecutive in sigma), and the samples are reduced in
// index order. Every result is therefore bit-identical to compute_strength's, for
// any number of threads and any scheduling. Each worker runs in the default
// floating-point environment whatever the environment of the thread that
// made the engine.
//
// Threads keep to a job of their own while there is one to start: a thread
// takes the next run of the job it worked on last, else starts the oldest
// job not yet started, else joins the oldest started job that still has
// runs. A job thus mostly has its plan (tables and memo, allocated once per
// engine) to itself, and the threads share jobs only when there are fewer
// jobs left than threads. Results wait for their turn apart from the plans,
// so a long job at the head of the list does not hold the others back.
// Memory does not grow with the list: the plans and the results in waiting
// are allocated once.
class StrengthEngine {
public:
    using InputOf = std::function<StrengthInput(std::size_t job)>;
    using Deliver = std::function<void(std::size_t job, const Strength& result)>;
    using Poll = std::function<void()>;

    // How often compute() calls its poll function while it waits.
    static constexpr std::chrono::milliseconds poll_interval{100};

    // thread_count 0 means one thread per processor this process may run on.
    // Every strength is averaged over `grid`; throws InvalidInput for a grid
    // outside StrengthGrid's bounds.
    explicit StrengthEngine(unsigned thread_count = 0, const StrengthGrid& grid = StrengthGrid{});
    StrengthEngine(const StrengthEngine&) = delete;
    StrengthEngine& operator=(const StrengthEngine&) = delete;
    ~StrengthEngine();

    unsigned thread_count() const { return static_cast<unsigned>(workers_.size()); }
    const StrengthGrid& grid() const { return grid_; }

    // Computes jobs 0 .. count - 1, whose input input_of(job) gives, and calls
    // deliver(job, result) on the calling thread for job = 0, 1, ... in order.
    // poll() is called on the calling thread before the wait for each result
    // and again after every poll_interval of waiting. An exception thrown by
    // input_of (InvalidInput for a bad input, say), deliver or poll stops the
    // computation: no task of this call runs any more when compute() leaves
    // with it, and the engine is ready for the next call.
    void compute(const PlanetTable& planets, std::size_t count, const InputOf& input_of,
                 const Deliver& deliver, const Poll& poll = {});

private:
    struct Job;
    struct Workspace;
    struct Task {
        Job* job = nullptr;
        int run = 0;  // 0: prepare the job; r > 0: compute run r of its rho samples
    };

    void work(const std::stop_token& stop);
    bool next_task(Task& task, Job*& last);
    bool start_job(Task& task);
    void run_task(const Task& task);
    void finish_task(const Task& task);
    void run_jobs(std::unique_lock<std::mutex>& lock, std::size_t count, const InputOf& input_of,
                  const Deliver& deliver, const Poll& poll);
    void admit(std::size_t job, const InputOf& input_of);
    Job& job_record(std::size_t job);
    void wait_for(std::unique_lock<std::mutex>& lock, const Job& job, const Poll& poll);
    void cancel(std::unique_lock<std::mutex>& lock);

    StrengthGrid grid_;
    int runs_;  // runs of rho samples per job
    std::mutex mutex_;
    std::condition_variable_any work_ready_;
    std::condition_variable result_ready_;
    std::vector<std::unique_ptr<Workspace>> workspaces_;
    // Admitted jobs not yet delivered, job n in records_[n % size].
    std::vector<std::unique_ptr<Job>> records_;
    std::size_t admitted_ = 0;
    std::size_t delivered_ = 0;
    const PlanetTable* planets_ = nullptr;
    int running_ = 0;  // tasks being run outside the mutex
    std::vector<std::jthread> workers_;
};

}  // namespace tbres
