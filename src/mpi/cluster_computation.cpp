#include "mpi/cluster_computation.hpp"

#include <algorithm>
#include <chrono>
#include <deque>
#include <numeric>
#include <set>
#include <stdexcept>
#include <string>

#include "cli/usage_error.hpp"
#include "mpi/farm_worker.hpp"

namespace tbres::mpi {

namespace {

// The least reorder window, in jobs; it grows to four batches of every rank.
constexpr std::size_t least_window = 4096;
constexpr std::chrono::microseconds idle_wait{500};

Message stop_message(int status) {
    const std::int32_t value = status;
    const char* bytes = reinterpret_cast<const char*>(&value);
    return Message{0, stop, std::vector<char>(bytes, bytes + sizeof value)};
}

}  // namespace

// The state of one compute(): jobs handed out and delivered, and the
// results that wait for the jobs before them.
struct ClusterComputation::Pending {
    Pending(std::size_t jobs, const StrengthGrid& job_grid) : count(jobs), grid(job_grid) {}

    std::size_t count;
    StrengthGrid grid;
    std::size_t handed = 0;
    std::size_t delivered = 0;
    // The inputs of the jobs handed out and not yet delivered, oldest first,
    // for the delivery.
    std::deque<StrengthInput> inputs;
    std::map<std::size_t, Strength> ready;
};

ClusterComputation::ClusterComputation(MPI_Comm comm, unsigned default_threads)
    : comm_(comm), default_threads_(default_threads) {
    MPI_Comm_size(comm_, &size_);
    wants_.assign(static_cast<std::size_t>(size_), 0);
    batches_.assign(static_cast<std::size_t>(size_), 0);
}

ClusterComputation::~ClusterComputation() {
    try {
        finish(1);
    } catch (...) {
        // Nothing more can be done for the other ranks; mpirun ends them.
    }
}

void ClusterComputation::start_local_worker(unsigned threads) {
    if (local_worker_.joinable()) {
        return;
    }
    local_worker_ = std::jthread([this, threads] {
        MailboxLink link(mailbox_);
        FarmWorker(link, threads).run();
    });
}

std::optional<Message> ClusterComputation::next_message() {
    if (auto local = mailbox_.take_for_dispatcher()) {
        return local;
    }
    return take_message(comm_, MPI_ANY_SOURCE);
}

void ClusterComputation::take(const Message& message, Pending& pending) {
    const auto rank = static_cast<std::size_t>(message.source);
    switch (message.tag) {
    case request:
        wants_[rank] = batches_[rank] = unpack<std::int32_t>(message.bytes).at(0);
        return;
    case result: {
        JobResult r = job_result(message.bytes);
        if (r.job < pending.delivered || r.job >= pending.handed) {
            throw std::logic_error("rank " + std::to_string(rank) + " sent the result of job " +
                                   std::to_string(r.job) + ", which it was not given");
        }
        pending.ready.emplace(r.job, std::move(r.strength));
        return;
    }
    case failure:
        throw cli::ComputationError("rank " + std::to_string(rank) + ": " +
                                    std::string(message.bytes.begin(), message.bytes.end()));
    default:
        throw std::logic_error("rank " + std::to_string(rank) + " sent a message of tag " +
                               std::to_string(message.tag) + " during the computation");
    }
}

bool ClusterComputation::hand_out(Pending& pending, const StrengthEngine::InputOf& input_of) {
    const std::size_t window = std::max<std::size_t>(
        least_window, 4 * static_cast<std::size_t>(
                              std::accumulate(batches_.begin(), batches_.end(), std::int64_t{0})));
    bool handed = false;
    for (int rank = 0; rank < size_; ++rank) {
        std::int32_t& wants = wants_[static_cast<std::size_t>(rank)];
        const std::size_t limit = std::min(pending.count, pending.delivered + window);
        const std::size_t room = limit > pending.handed ? limit - pending.handed : 0;
        const std::size_t size = std::min(static_cast<std::size_t>(wants), room);
        if (size == 0) {
            continue;
        }
        std::vector<JobMessage> batch;
        batch.reserve(size);
        for (std::size_t i = 0; i < size; ++i) {
            pending.inputs.push_back(input_of(pending.handed));
            batch.push_back(job_message(pending.handed, pending.inputs.back(), pending.grid));
            ++pending.handed;
        }
        send_jobs(rank, std::move(batch));
        wants = 0;
        handed = true;
    }
    return handed;
}

void ClusterComputation::send_jobs(int rank, std::vector<JobMessage> batch) {
    const std::size_t bytes = batch.size() * sizeof(JobMessage);
    if (rank == 0) {
        const char* data = reinterpret_cast<const char*>(batch.data());
        mailbox_.post_to_worker(Message{0, jobs, std::vector<char>(data, data + bytes)});
        return;
    }
    // Sent without waiting for the rank to take it: a long batch may wait
    // for the rank to finish the batch it is computing.
    Send& send = sends_.emplace_back(Send{MPI_REQUEST_NULL, std::move(batch)});
    MPI_Isend(send.batch.data(), static_cast<int>(bytes), MPI_BYTE, rank, jobs, comm_,
              &send.request);
}

void ClusterComputation::collect_sends() {
    sends_.remove_if([](Send& send) {
        int complete = 0;
        MPI_Test(&send.request, &complete, MPI_STATUS_IGNORE);
        return complete != 0;
    });
}

void ClusterComputation::compute(const PlanetTable&, const StrengthGrid& grid, unsigned threads,
                                 std::size_t count, const StrengthEngine::InputOf& input_of,
                                 const StrengthEngine::Deliver& deliver,
                                 const StrengthEngine::Poll& poll) {
    if (broken_ || finished_) {
        throw std::logic_error("a cluster computation was asked for more after it ended");
    }
    // The planet table is every process's own built-in one.
    start_local_worker(threads != 0 ? threads : default_threads_);
    broken_ = true;  // until every job is delivered
    Pending pending{count, grid};
    auto last_poll = std::chrono::steady_clock::now() - StrengthEngine::poll_interval;
    while (pending.delivered < count) {
        bool busy = false;
        while (const auto message = next_message()) {
            take(*message, pending);
            busy = true;
        }
        for (auto next = pending.ready.begin();
             next != pending.ready.end() && next->first == pending.delivered;
             next = pending.ready.erase(next)) {
            const StrengthInput input = std::move(pending.inputs.front());
            pending.inputs.pop_front();
            deliver(pending.delivered++, input, next->second);
            busy = true;
        }
        busy = hand_out(pending, input_of) || busy;
        collect_sends();
        const auto now = std::chrono::steady_clock::now();
        if (poll && now - last_poll >= StrengthEngine::poll_interval) {
            poll();
            last_poll = now;
        }
        if (!busy) {
            mailbox_.wait_for_dispatcher(idle_wait);
        }
    }
    broken_ = false;
}

void ClusterComputation::finish(int status) {
    if (finished_) {
        return;
    }
    finished_ = true;
    std::set<int> running;
    const Message stop_all = stop_message(status);
    for (int rank = 1; rank < size_; ++rank) {
        send_bytes(comm_, rank, stop, stop_all.bytes.data(), stop_all.bytes.size());
        running.insert(rank);
    }
    if (local_worker_.joinable()) {
        mailbox_.post_to_worker(stop_all);
        running.insert(0);
    }
    // Every rank answers stop with done, its last message; what comes before
    // it is of no use any more.
    while (!running.empty()) {
        if (const auto message = next_message()) {
            if (message->tag == done) {
                running.erase(message->source);
            }
        } else {
            mailbox_.wait_for_dispatcher(idle_wait);
        }
    }
    if (local_worker_.joinable()) {
        local_worker_.join();
    }
    for (Send& send : sends_) {
        MPI_Wait(&send.request, MPI_STATUS_IGNORE);
    }
    sends_.clear();
}

}  // namespace tbres::mpi
