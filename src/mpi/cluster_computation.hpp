#pragma once

#include <mpi.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <optional>
#include <thread>
#include <vector>

#include "frontend/particle_computation.hpp"
#include "frontend/strength_computation.hpp"
#include "mpi/farm_messages.hpp"
#include "mpi/local_mailbox.hpp"

namespace tbres::mpi {

// Rank 0's side of a cluster run: the strengths of the front end's jobs,
// computed by every rank of the job, rank 0 included, and delivered in job
// order.
//
// Jobs are handed out one batch at a time to whichever rank asks (their
// costs differ by |k2| and by orbit, so no fixed share would balance), in
// job order; results come back in any order and wait in a reorder buffer
// until every job before them is delivered. A job is handed out only while
// it is less than a window ahead of the next one to deliver, so that the
// buffer stays bounded however slow one job is. Each result is the bits that
// one process's engine gives for its input, so the output does not depend
// on the number of ranks or threads.
//
// The particles of a verification go the same way: parts of the grid, each
// as many particles as the rank asked for, to whichever rank asks, their
// rows delivered in the grid's order. A particle's row depends only on its
// start and the planets, never on the part it was integrated in, so the
// rows are those of one process.
//
// The bodies of a bodies run go the same way: a call's bodies in equal
// shares, one share at a time to each rank that asks, their verdicts
// gathered in the bodies' order. A call comes from the delivery of a
// strength (the run judges its bodies as their rows are complete), so the
// results of the strengths already handed out are kept while it waits.
//
// Only the thread that made it calls MPI; rank 0's own computing thread
// gets its jobs through memory.
class ClusterComputation final : public frontend::StrengthComputation,
                                 public frontend::ParticleComputation {
public:
    // Rank 0 of `comm`; `default_threads` are rank 0's threads when the run
    // does not set --threads.
    ClusterComputation(MPI_Comm comm, unsigned default_threads);
    ClusterComputation(const ClusterComputation&) = delete;
    ClusterComputation& operator=(const ClusterComputation&) = delete;
    ~ClusterComputation() override;

    // As StrengthComputation::compute. A failure on a rank throws
    // frontend::ComputationError "rank N: what went wrong"; after any exception
    // the computation can only be finished.
    void compute(const PlanetTable& planets, const StrengthGrid& grid, unsigned threads,
                 std::size_t count, const StrengthEngine::InputOf& input_of,
                 const StrengthEngine::Deliver& deliver, const StrengthEngine::Poll& poll) override;

    // As ParticleComputation::verify, with the same failures as compute().
    void verify(const PlanetTable& planets, const VerificationSettings& settings,
                unsigned threads, std::size_t first, std::size_t end, const DeliverRows& deliver,
                const frontend::ParticleComputation::Poll& poll) override;

    // As ParticleComputation::judge_bodies, with the same failures as
    // compute().
    BodyVerdicts judge_bodies(const PlanetTable& planets, const IntegrationSettings& run,
                              unsigned threads, std::span<const BodyAtEpoch> bodies,
                              const frontend::ParticleComputation::Poll& poll) override;

    // A share for each rank: frontend::particles_per_part() of rank 0's
    // threads for every rank.
    std::size_t bodies_per_call(unsigned threads) override;

    // Ends the run on every rank with the exit status, and returns once
    // each has stopped and every message to it has been taken.
    void finish(int status);

private:
    struct Pending;
    struct Send {
        MPI_Request request;
        std::vector<char> bytes;
    };

    void start_local_worker(const PlanetTable& planets, unsigned threads);
    void begin(const PlanetTable& planets, unsigned threads);
    // The end of one pass of a run's loop: finished sends collected, the
    // poll called once its interval has passed, and a wait for the
    // dispatcher when the pass found nothing to do.
    void end_pass(bool busy, const std::function<void()>& poll,
                  std::chrono::steady_clock::time_point& last_poll);
    std::optional<Message> next_message();
    void take_request(const Message& message);
    [[noreturn]] void refuse_message(const Message& message, const char* during);
    void take(const Message& message, Pending& pending);
    void send_particles(int rank, const ParticleJob& job);
    void send_bodies(int rank, std::vector<char> bytes);
    void take_during_bodies(const Message& message, std::size_t handed, std::size_t delivered,
                            std::map<std::size_t, BodyVerdicts>& ready);
    bool hand_out(Pending& pending, const StrengthEngine::InputOf& input_of);
    void send_jobs(int rank, std::vector<JobMessage> batch);
    void collect_sends();

    MPI_Comm comm_;
    int size_ = 1;
    unsigned default_threads_;
    std::vector<std::int32_t> wants_;     // by rank: jobs asked for, 0 when none
    std::vector<std::int32_t> batches_;   // by rank: the size it last asked for
    std::vector<std::int32_t> particle_batches_;  // by rank: the particles it last asked for
    std::list<Send> sends_;               // batches on their way
    Pending* computing_ = nullptr;        // the compute() under way, if any
    bool broken_ = false;
    bool finished_ = false;
    LocalMailbox mailbox_;
    std::jthread local_worker_;
};

}  // namespace tbres::mpi
