#include "mpi/cluster_computation.hpp"

#include "frontend/system_record.hpp"

#include <algorithm>
#include <chrono>
#include <deque>
#include <numeric>
#include <set>
#include <stdexcept>
#include <string>

#include "core/errors.hpp"
#include "core/processors.hpp"
#include "frontend/run_errors.hpp"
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
    Pending(std::size_t jobs, const StrengthGrid& job_grid, std::uint64_t job_system)
        : count(jobs), grid(job_grid), system(job_system) {}

    std::size_t count;
    StrengthGrid grid;
    std::uint64_t system;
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
    particle_batches_.assign(static_cast<std::size_t>(size_), 0);
}

ClusterComputation::~ClusterComputation() {
    try {
        finish(1);
    } catch (...) {
        // Nothing more can be done for the other ranks; mpirun ends them.
    }
}

void ClusterComputation::start_local_worker(const PlanetTable& planets, unsigned threads) {
    if (local_worker_.joinable()) {
        return;
    }
    local_worker_ = std::jthread([this, planets, threads] {
        MailboxLink link(mailbox_);
        FarmWorker(link, threads, planets).run();
    });
}

std::optional<Message> ClusterComputation::next_message() {
    if (auto local = mailbox_.take_for_dispatcher()) {
        return local;
    }
    return take_message(comm_, MPI_ANY_SOURCE);
}

void ClusterComputation::take_request(const Message& message) {
    const auto rank = static_cast<std::size_t>(message.source);
    const std::vector<std::int32_t> sizes = unpack<std::int32_t>(message.bytes);
    wants_[rank] = batches_[rank] = sizes.at(0);
    particle_batches_[rank] = sizes.at(1);
}

void ClusterComputation::refuse_message(const Message& message, const char* during) {
    const std::string rank = std::to_string(message.source);
    if (message.tag == failure) {
        throw frontend::ComputationError("rank " + rank + ": " +
                                         std::string(message.bytes.begin(), message.bytes.end()));
    }
    throw std::logic_error("rank " + rank + " sent a message of tag " +
                           std::to_string(message.tag) + " during " + during);
}

void ClusterComputation::take(const Message& message, Pending& pending) {
    const auto rank = static_cast<std::size_t>(message.source);
    switch (message.tag) {
    case request:
        take_request(message);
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
    default:
        refuse_message(message, "the computation");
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
            batch.push_back(job_message(pending.handed, pending.system, pending.inputs.back(),
                                        pending.grid));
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
    const char* data = reinterpret_cast<const char*>(batch.data());
    Send& send = sends_.emplace_back(Send{MPI_REQUEST_NULL, std::vector<char>(data, data + bytes)});
    MPI_Isend(send.bytes.data(), static_cast<int>(bytes), MPI_BYTE, rank, jobs, comm_,
              &send.request);
}

void ClusterComputation::collect_sends() {
    sends_.remove_if([](Send& send) {
        int complete = 0;
        MPI_Test(&send.request, &complete, MPI_STATUS_IGNORE);
        return complete != 0;
    });
}

void ClusterComputation::end_pass(bool busy, const std::function<void()>& poll,
                                  std::chrono::steady_clock::time_point& last_poll) {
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

void ClusterComputation::begin(const PlanetTable& planets, unsigned threads) {
    if (broken_ || finished_) {
        throw std::logic_error("a cluster computation was asked for more after it ended");
    }
    // Every rank computes in the table it read from the same command line;
    // each job names this one's content, which a rank checks its own against.
    start_local_worker(planets, threads != 0 ? threads : default_threads_);
    broken_ = true;  // until every job is delivered
}

void ClusterComputation::send_particles(int rank, const ParticleJob& job) {
    if (rank == 0) {
        const char* data = reinterpret_cast<const char*>(&job);
        mailbox_.post_to_worker(Message{0, particles, std::vector<char>(data, data + sizeof job)});
        return;
    }
    const char* data = reinterpret_cast<const char*>(&job);
    Send& send =
        sends_.emplace_back(Send{MPI_REQUEST_NULL, std::vector<char>(data, data + sizeof job)});
    MPI_Isend(send.bytes.data(), static_cast<int>(send.bytes.size()), MPI_BYTE, rank, particles,
              comm_, &send.request);
}

void ClusterComputation::verify(const PlanetTable& planets, const VerificationSettings& settings,
                                unsigned threads, std::size_t first, std::size_t end,
                                const DeliverRows& deliver,
                                const frontend::ParticleComputation::Poll& poll) {
    check_verification(settings);
    frontend::check_particle_range(first, end,
                                   static_cast<std::size_t>(settings.a_points) *
                                       static_cast<std::size_t>(settings.sigma_points));
    const std::size_t count = end;
    const VerificationMessage message = verification_message(settings);
    const std::uint64_t system = frontend::content_fnv1a(planets);
    begin(planets, threads);
    std::size_t handed = first;
    std::size_t delivered = first;
    std::map<std::size_t, std::vector<VerificationRow>> ready;
    auto last_poll = std::chrono::steady_clock::now() - StrengthEngine::poll_interval;
    while (delivered < count) {
        bool busy = false;
        while (const auto arrived = next_message()) {
            if (arrived->tag == request) {
                take_request(*arrived);
            } else if (arrived->tag == particle_rows) {
                ParticleRows rows = particle_rows_of(arrived->bytes);
                ready.emplace(rows.first, std::move(rows.rows));
            } else {
                refuse_message(*arrived, "a verification");
            }
            busy = true;
        }
        for (auto next = ready.begin(); next != ready.end() && next->first == delivered;
             next = ready.erase(next)) {
            deliver(next->second);
            delivered += next->second.size();
            busy = true;
        }
        for (int rank = 0; rank < size_ && handed < count; ++rank) {
            const auto r = static_cast<std::size_t>(rank);
            if (wants_[r] == 0) {
                continue;
            }
            // At most an equal share of the grid a rank, so that every rank
            // has particles of a grid smaller than their parts.
            const std::size_t share = (count - first + static_cast<std::size_t>(size_) - 1) /
                                      static_cast<std::size_t>(size_);
            const std::size_t part = std::min<std::size_t>(
                {static_cast<std::size_t>(std::max(particle_batches_[r], 1)), share, count - handed});
            send_particles(rank, ParticleJob{handed, part, system, message});
            handed += part;
            wants_[r] = 0;
            busy = true;
        }
        end_pass(busy, poll, last_poll);
    }
    broken_ = false;
}

void ClusterComputation::send_bodies(int rank, std::vector<char> bytes) {
    if (rank == 0) {
        mailbox_.post_to_worker(Message{0, tbres::mpi::bodies, std::move(bytes)});
        return;
    }
    Send& send = sends_.emplace_back(Send{MPI_REQUEST_NULL, std::move(bytes)});
    MPI_Isend(send.bytes.data(), static_cast<int>(send.bytes.size()), MPI_BYTE, rank,
              tbres::mpi::bodies, comm_, &send.request);
}

std::size_t ClusterComputation::bodies_per_call(unsigned threads) {
    return static_cast<std::size_t>(size_) *
           frontend::particles_per_part(capped_thread_count(threads != 0 ? threads : default_threads_));
}

void ClusterComputation::take_during_bodies(const Message& message, std::size_t handed,
                                            std::size_t delivered,
                                            std::map<std::size_t, BodyVerdicts>& ready) {
    if (message.tag == request) {
        take_request(message);
    } else if (message.tag == body_verdicts) {
        VerdictsPart part = verdicts_part_of(message.bytes);
        if (part.first < delivered || part.first >= handed) {
            throw std::logic_error("rank " + std::to_string(message.source) +
                                   " sent the verdicts of body " + std::to_string(part.first) +
                                   ", which it was not given");
        }
        ready.emplace(part.first, std::move(part.verdicts));
    } else if (message.tag == result && computing_ != nullptr) {
        take(message, *computing_);
    } else {
        refuse_message(message, "the judgement of bodies");
    }
}

BodyVerdicts ClusterComputation::judge_bodies(const PlanetTable& planets,
                                              const IntegrationSettings& run, unsigned threads,
                                              std::span<const BodyAtEpoch> bodies,
                                              const frontend::ParticleComputation::Poll& poll) {
    const bool nested = computing_ != nullptr;
    if (!nested) {
        begin(planets, threads);
    }
    const std::uint64_t system = frontend::content_fnv1a(planets);
    const std::size_t count = bodies.size();
    const std::size_t share =
        count == 0 ? 0 : (count + static_cast<std::size_t>(size_) - 1) / static_cast<std::size_t>(size_);
    // The first body of the share each rank holds, if any: a rank gets its
    // next share only once it has sent the verdicts of the one it holds.
    std::vector<std::optional<std::size_t>> holding(static_cast<std::size_t>(size_));
    std::size_t handed = 0;
    BodyVerdicts verdicts;
    verdicts.reserve(count);
    std::map<std::size_t, BodyVerdicts> ready;
    auto last_poll = std::chrono::steady_clock::now() - StrengthEngine::poll_interval;
    while (verdicts.size() < count) {
        bool busy = false;
        while (const auto arrived = next_message()) {
            take_during_bodies(*arrived, handed, verdicts.size(), ready);
            if (arrived->tag == body_verdicts) {
                holding[static_cast<std::size_t>(arrived->source)].reset();
            }
            busy = true;
        }
        for (auto next = ready.begin(); next != ready.end() && next->first == verdicts.size();
             next = ready.erase(next)) {
            for (BodyOutcome& body : next->second) {
                verdicts.push_back(std::move(body));
            }
            busy = true;
        }
        for (int rank = 0; rank < size_ && handed < count; ++rank) {
            const auto r = static_cast<std::size_t>(rank);
            if (wants_[r] == 0 || holding[r]) {
                continue;
            }
            const std::size_t part = std::min(share, count - handed);
            send_bodies(rank, bodies_bytes(handed, system, run, bodies.subspan(handed, part)));
            holding[r] = handed;
            handed += part;
            wants_[r] = 0;
            busy = true;
        }
        end_pass(busy, poll, last_poll);
    }
    if (!nested) {
        broken_ = false;
    }
    return verdicts;
}

void ClusterComputation::compute(const PlanetTable& planets, const StrengthGrid& grid,
                                 unsigned threads, std::size_t count,
                                 const StrengthEngine::InputOf& input_of,
                                 const StrengthEngine::Deliver& deliver,
                                 const StrengthEngine::Poll& poll) {
    begin(planets, threads);
    Pending pending{count, grid, frontend::content_fnv1a(planets)};
    computing_ = &pending;
    struct Ended {
        Pending*& computing;
        ~Ended() { computing = nullptr; }
    } ended{computing_};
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
        end_pass(busy, poll, last_poll);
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
