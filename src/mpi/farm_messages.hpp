#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "core/strength.hpp"

namespace tbres::mpi {

// The messages between rank 0, which hands out the jobs, and the ranks that
// compute them. A rank asks for work (request), rank 0 answers with jobs; the
// rank sends a result for each job and asks again as soon as it has jobs in
// hand, so that the next ones are there when it is done. Rank 0 ends the
// run with stop, which each rank answers with done. A rank whose computation
// fails says why (failure) and waits for stop.
// Every rank runs the same program on machines of the same kind, so the
// messages are the structures' bytes.
enum Tag : int {
    request = 1,  // rank -> 0: a std::int32_t, how many jobs it takes at a time
    jobs = 2,     // 0 -> rank: JobMessage[]
    result = 3,   // rank -> 0: one result (result_bytes)
    failure = 4,  // rank -> 0: the text of what went wrong
    stop = 5,     // 0 -> rank: a std::int32_t, the exit status of the run
    done = 6,     // rank -> 0: nothing; the rank sends nothing more
};

// One job: its number, the planetary system it is computed in (the content
// hash of rank 0's planet table, frontend/system_record.hpp, which every
// rank's own table must match), its input and the grid it is averaged over.
struct JobMessage {
    std::uint64_t job;
    std::uint64_t system;
    std::int32_t p1, p2, k0, k1, k2, samples, sigma_samples, unused;
    double location, a, e, inc, argper;
};

// One result: the job's number and its strength. A result message is this
// header followed by rho_count doubles, the rho samples.
struct ResultHeader {
    std::uint64_t job;
    std::int64_t kepler_failures;
    double mean, drho;
    std::uint64_t rho_count;
};

static_assert(std::is_trivially_copyable_v<JobMessage>);
static_assert(std::is_trivially_copyable_v<ResultHeader>);

JobMessage job_message(std::uint64_t job, std::uint64_t system, const StrengthInput& input,
                       const StrengthGrid& grid);
StrengthInput strength_input(const JobMessage& message);
StrengthGrid grid_of(const JobMessage& message);

// The bytes of the result message of a job, and the job and strength they hold.
std::vector<char> result_bytes(std::uint64_t job, const Strength& strength);
struct JobResult {
    std::uint64_t job;
    Strength strength;
};
JobResult job_result(const std::vector<char>& bytes);

// The structures a message's bytes hold (a whole number of them).
template <typename T>
std::vector<T> unpack(const std::vector<char>& bytes);

// The text of a failure, cut to a length any transport takes at once.
std::string failure_text(const std::string& what);

}  // namespace tbres::mpi
