#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "core/planets.hpp"
#include "core/strength.hpp"
#include "core/strength_grid.hpp"
#include "core/work_pool.hpp"

namespace tbres {

class KernelScratch;

// Computes the strengths of a list of jobs on a fixed set of threads (a
// WorkPool's, each running the engine's own scheduling below for the length
// of a call), and hands each result back in job order, as soon as it and
// all before it are complete.
//
// The work is split by the shape of the problem, never by the number of
// threads: one task prepares a job (its sigma-independent terms), one task
// computes one or more runs of its rho samples side by side (a run is four
// samples consecutive in sigma, what every build of the kernel computes at
// once), and the samples are reduced in index order. Every result is
// therefore bit-identical to compute_strength's, for any number of threads
// and any scheduling. Each worker runs in the default
// floating-point environment whatever the environment of the thread that
// made the engine.
//
// Threads keep to a job of their own while there is one to start: a thread
// takes the next runs of the job it started last (as many at once as the
// fastest kernel computes side by side: two with AVX-512), else starts the
// oldest job not yet started (on the plan it used for its last job when
// that one is free, whose memory its processor's caches still hold), else
// joins the oldest started job that still has runs, one run at a time, so
// that the tasks at the end of a list are short. A job thus mostly has its
// plan (tables and memo) to itself, and the threads share jobs only when
// there are fewer jobs left than threads.
// A two-body job (compute_two_body_strength(), a small fraction of a
// three-body job's work) is computed whole by the one task that starts it.
// Results wait for their turn apart from the plans, so a long job at the
// head of the list does not hold the others back. Memory does not grow with
// the list: the plans, each made when a job first needs it, and the results
// in waiting are kept for the engine's life; each thread keeps the kernel's
// scratch for the grid, so a thread's stack holds no array of the grid's size.
class StrengthEngine {
public:
    using InputOf = std::function<StrengthInput(std::size_t job)>;
    using Deliver =
        std::function<void(std::size_t job, const StrengthInput& input, const Strength& result)>;
    using Poll = std::function<void()>;

    // How often compute() calls its poll function while it waits.
    static constexpr std::chrono::milliseconds poll_interval{100};

    // thread_count 0 means one thread per processor this process may run on;
    // otherwise exactly thread_count threads are started (the front ends
    // bound it: capped_thread_count()). Every strength is averaged over
    // `grid`; throws InvalidInput for a grid outside StrengthGrid's bounds,
    // and std::system_error when the system cannot start the threads (none
    // is left running then).
    explicit StrengthEngine(unsigned thread_count = 0, const StrengthGrid& grid = StrengthGrid{});
    StrengthEngine(const StrengthEngine&) = delete;
    StrengthEngine& operator=(const StrengthEngine&) = delete;
    // Stops every thread with one request and waits for them.
    ~StrengthEngine();

    unsigned thread_count() const { return pool_.size(); }
    const StrengthGrid& grid() const { return grid_; }

    // Computes jobs 0 .. count - 1, whose input input_of(job) gives, and calls
    // deliver(job, input, result) on the calling thread for job = 0, 1, ...
    // in order, with the input that input_of gave for the job. input_of is
    // called once a job, in job order, on the calling thread and without the
    // engine's lock, so it may read its inputs from a stream. poll() is
    // called on the calling thread before the wait for each result and again
    // after every poll_interval of waiting. An exception thrown by input_of
    // (InvalidInput for a bad input, say), deliver or poll, or by a task on a
    // worker thread (std::bad_alloc, say), stops the computation and leaves
    // compute() on the calling thread: no task of this call runs any more
    // when it does (tasks under way stop within one mean anomaly's work),
    // and the engine is ready for the next call.
    // compute() is not re-entrant: one call at a time on an engine, and none
    // from within its own callbacks.
    void compute(const PlanetTable& planets, std::size_t count, const InputOf& input_of,
                 const Deliver& deliver, const Poll& poll = {});

private:
    struct Job;
    struct Workspace;
    struct Task {
        Job* job = nullptr;
        int run = 0;   // 0: prepare the job; r > 0: compute runs r .. r + runs - 1
        int runs = 1;  // of its rho samples
    };
    // What a thread keeps from one call to the next: the kernel's scratch,
    // the job it worked on last and the plan it started that job on.
    struct Worker {
        std::unique_ptr<KernelScratch> scratch;
        Job* last = nullptr;
        Workspace* home = nullptr;
    };

    void work(Worker& worker);
    void serve(std::size_t count, const InputOf& input_of, const Deliver& deliver,
               const Poll& poll);
    void end_call(std::unique_lock<std::mutex>& lock);
    bool next_task(Task& task, Job*& last, Workspace*& home);
    bool start_job(Task& task, Workspace*& home);
    void run_task(const Task& task, std::unique_ptr<KernelScratch>& scratch);
    void finish_task(const Task& task);
    void complete(Job& job);
    void fail(std::exception_ptr failure);
    void run_jobs(std::unique_lock<std::mutex>& lock, std::size_t count, const InputOf& input_of,
                  const Deliver& deliver, const Poll& poll);
    void admit(std::unique_lock<std::mutex>& lock, const InputOf& input_of);
    Job& job_record(std::size_t job);
    void wait_for(std::unique_lock<std::mutex>& lock, const Job& job, const Poll& poll);
    void cancel(std::unique_lock<std::mutex>& lock);

    StrengthGrid grid_;
    int runs_;         // runs of rho samples per job
    int widest_task_;  // runs a thread takes at once of its own job
    std::mutex mutex_;
    std::condition_variable work_ready_;
    std::condition_variable result_ready_;
    std::vector<std::unique_ptr<Workspace>> workspaces_;
    // Admitted jobs not yet delivered, job n in records_[n % size].
    std::vector<std::unique_ptr<Job>> records_;
    std::size_t admitted_ = 0;
    const PlanetTable* planets_ = nullptr;
    int running_ = 0;  // tasks being run outside the mutex
    // The first exception a task of this call threw; no task starts after it.
    std::exception_ptr failure_;
    // Set when a call is cancelled or fails; the kernel reads it between mean
    // anomalies.
    std::atomic<bool> cancelled_{false};
    bool call_over_ = false;  // the threads are to leave the call
    std::vector<Worker> workers_;
    WorkPool pool_;
};

}  // namespace tbres
