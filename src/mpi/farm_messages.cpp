#include "mpi/farm_messages.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include <stdexcept>

namespace tbres::mpi {

namespace {

constexpr std::size_t failure_length_limit = 1000;

}  // namespace

JobMessage job_message(std::uint64_t job, std::uint64_t system, const StrengthInput& input,
                       const StrengthGrid& grid) {
    const Resonance& r = input.resonance;
    return JobMessage{job,           system,       r.p1,         r.p2,     r.k0,
                      r.k1,          r.k2,         grid.samples, grid.sigma_samples,
                      0,             r.location,   input.a,  input.orbit.e,
                      input.orbit.inc, input.orbit.argper};
}

StrengthGrid grid_of(const JobMessage& m) { return StrengthGrid{m.samples, m.sigma_samples}; }

StrengthInput strength_input(const JobMessage& m) {
    return StrengthInput{Resonance{m.p1, m.p2, m.k0, m.k1, m.k2, m.location}, m.a,
                         Orbit{m.e, m.inc, m.argper}};
}

std::vector<char> result_bytes(std::uint64_t job, const Strength& strength) {
    const ResultHeader header{job, strength.kepler_failures, strength.mean, strength.drho,
                              strength.rho.size()};
    const std::size_t rho_bytes = strength.rho.size() * sizeof(double);
    std::vector<char> bytes(sizeof header + rho_bytes);
    std::memcpy(bytes.data(), &header, sizeof header);
    if (rho_bytes > 0) {
        std::memcpy(bytes.data() + sizeof header, strength.rho.data(), rho_bytes);
    }
    return bytes;
}

JobResult job_result(const std::vector<char>& bytes) {
    ResultHeader header{};
    if (bytes.size() < sizeof header) {
        throw std::runtime_error("a result message of " + std::to_string(bytes.size()) +
                                 " bytes is shorter than its header");
    }
    std::memcpy(&header, bytes.data(), sizeof header);
    if (bytes.size() != sizeof header + header.rho_count * sizeof(double)) {
        throw std::runtime_error("a result message of " + std::to_string(bytes.size()) +
                                 " bytes does not hold its " + std::to_string(header.rho_count) +
                                 " rho samples");
    }
    std::vector<double> rho(header.rho_count);
    if (!rho.empty()) {
        std::memcpy(rho.data(), bytes.data() + sizeof header, rho.size() * sizeof(double));
    }
    return JobResult{header.job,
                     Strength{std::move(rho), header.mean, header.drho, header.kepler_failures}};
}

template <typename T>
std::vector<T> unpack(const std::vector<char>& bytes) {
    if (bytes.size() % sizeof(T) != 0) {
        throw std::runtime_error("a message of " + std::to_string(bytes.size()) +
                                 " bytes does not hold whole records of " +
                                 std::to_string(sizeof(T)));
    }
    std::vector<T> records(bytes.size() / sizeof(T));
    if (!records.empty()) {
        std::memcpy(records.data(), bytes.data(), bytes.size());
    }
    return records;
}

template std::vector<JobMessage> unpack(const std::vector<char>&);
template std::vector<std::int32_t> unpack(const std::vector<char>&);

std::string failure_text(const std::string& what) {
    return what.size() <= failure_length_limit ? what : what.substr(0, failure_length_limit) + "...";
}

}  // namespace tbres::mpi
