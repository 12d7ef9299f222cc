#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "core/strength.hpp"
#include "dynamics/bodies_at_epochs.hpp"
#include "dynamics/verification_grid.hpp"

namespace tbres::mpi {

// The messages between rank 0, which hands out the jobs, and the ranks that
// compute them. A rank asks for work (request), rank 0 answers with jobs (or
// with a part of a verification's grid, particles); the rank sends a result
// for each job (the rows of the part) and asks again as soon as it has work
// in hand, so that the next is there when it is done. Rank 0 ends the
// run with stop, which each rank answers with done. A rank whose computation
// fails says why (failure) and waits for stop.
// Every rank runs the same program on machines of the same kind, so the
// messages are the structures' bytes.
enum Tag : int {
    request = 1,  // rank -> 0: two std::int32_t, how many jobs and particles it takes at a time
    jobs = 2,     // 0 -> rank: JobMessage[]
    result = 3,   // rank -> 0: one result (result_bytes)
    failure = 4,  // rank -> 0: the text of what went wrong
    stop = 5,     // 0 -> rank: a std::int32_t, the exit status of the run
    done = 6,     // rank -> 0: nothing; the rank sends nothing more
    particles = 7,      // 0 -> rank: one ParticleJob
    particle_rows = 8,  // rank -> 0: a ParticleRowsHeader, then its ParticleRowMessage[]
    bodies = 9,         // 0 -> rank: bodies to judge (bodies_bytes)
    body_verdicts = 10, // rank -> 0: their verdicts (verdicts_bytes)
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

// A verification's settings (VerificationSettings without other planets or
// kept series, which the front ends never ask of a cluster).
struct VerificationMessage {
    std::int32_t p1, p2, k0, k1, k2, a_points, sigma_points, model, windows, starting_a;
    double location, e, inc, argper, node, a_span, years, step_years, sample_years,
        filter_years, calibration_years;

    friend bool operator==(const VerificationMessage&, const VerificationMessage&) = default;
};

// Particles first .. first + count - 1 of the grid of a verification, in
// the planetary system of rank 0 (as a job's).
struct ParticleJob {
    std::uint64_t first, count, system;
    VerificationMessage settings;
};

struct ParticleRowsHeader {
    std::uint64_t first, count;
};

// One particle's row (VerificationRow); a flag or optional as a whole number.
struct ParticleRowMessage {
    double a0, sigma0, a0_osculating, centre, amplitude, a_mean, fraction, years;
    std::int32_t librating, has_centre, has_amplitude, fate, encounter_planet,
        librating_first_half;
};

// A part of the bodies of a bodies run to judge: bodies first .. first +
// count - 1 of the call, the system they are integrated in (as a job's), and
// the run (IntegrationSettings without kept series). A bodies message is
// this header, count BodyMessage, then every body's AngleMessage in order.
struct BodiesHeader {
    std::uint64_t first, count, system;
    double years, step_years, sample_years, filter_years;
    std::int32_t windows, keep_filtered;
};

struct BodyMessage {
    double epoch, a, e, inc, node, argper, mean_anomaly;
    std::uint64_t angles;
};

// A critical angle of at most two planets (a three-body resonance's).
struct AngleMessage {
    std::int32_t mean_longitude, perihelion, node, planets;
    std::int32_t planet[2], coefficient[2];
};

// The outcomes of bodies first .. first + count - 1: this header, count
// BodyOutcomeMessage (each body's angles, mean a and bins of its filtered
// series, 0 when none was kept), then every AngleVerdictMessage in order,
// then each body's filtered series (its angles' in order, then its a), a
// double a bin.
struct VerdictsHeader {
    std::uint64_t first, count;
};

struct BodyOutcomeMessage {
    std::uint64_t angles;
    double a_mean;
    std::uint64_t bins;
};

struct AngleVerdictMessage {
    double fraction, centre, amplitude;
    std::int32_t librating, has_centre, has_amplitude, librating_first_half;
};

static_assert(std::is_trivially_copyable_v<JobMessage>);
static_assert(std::is_trivially_copyable_v<ResultHeader>);
static_assert(std::is_trivially_copyable_v<ParticleJob>);
static_assert(std::is_trivially_copyable_v<ParticleRowMessage>);

// Throws std::logic_error for settings a message cannot carry.
VerificationMessage verification_message(const VerificationSettings& settings);
VerificationSettings verification_settings(const VerificationMessage& message);

// The bytes of a particle_rows message, and the first particle and rows they hold.
std::vector<char> particle_rows_bytes(std::uint64_t first, std::span<const VerificationRow> rows);
struct ParticleRows {
    std::uint64_t first;
    std::vector<VerificationRow> rows;
};
ParticleRows particle_rows_of(const std::vector<char>& bytes);

// The bytes of a bodies message, and what they hold. Throws
// std::logic_error for an angle of more than two planets, which a message
// does not carry.
std::vector<char> bodies_bytes(std::uint64_t first, std::uint64_t system,
                               const IntegrationSettings& run, std::span<const BodyAtEpoch> bodies);
struct BodiesPart {
    std::uint64_t first;
    std::uint64_t system;
    IntegrationSettings run;
    std::vector<BodyAtEpoch> bodies;
};
BodiesPart bodies_part_of(const std::vector<char>& bytes);

// The bytes of a body_verdicts message, and what they hold.
std::vector<char> verdicts_bytes(std::uint64_t first, const BodyVerdicts& verdicts);
struct VerdictsPart {
    std::uint64_t first;
    BodyVerdicts verdicts;
};
VerdictsPart verdicts_part_of(const std::vector<char>& bytes);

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
