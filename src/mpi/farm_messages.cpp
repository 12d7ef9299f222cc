#include "mpi/farm_messages.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace tbres::mpi {

namespace {

constexpr std::size_t failure_length_limit = 1000;

// Structures appended to a message's bytes.
class MessageBytes {
public:
    template <typename T>
    void add(const T& record) {
        static_assert(std::is_trivially_copyable_v<T>);
        const char* data = reinterpret_cast<const char*>(&record);
        bytes_.insert(bytes_.end(), data, data + sizeof record);
    }

    std::vector<char> take() { return std::move(bytes_); }

private:
    std::vector<char> bytes_;
};

// Structures read from a message's bytes, in order; `what` names the
// message in the error of one too short or too long.
class MessageReader {
public:
    MessageReader(const std::vector<char>& bytes, const char* what) : bytes_(bytes), what_(what) {}

    template <typename T>
    T next() {
        static_assert(std::is_trivially_copyable_v<T>);
        if (bytes_.size() - at_ < sizeof(T)) {
            throw std::runtime_error(std::string("a ") + what_ + " message of " +
                                     std::to_string(bytes_.size()) + " bytes ends early");
        }
        T record{};
        std::memcpy(&record, bytes_.data() + at_, sizeof record);
        at_ += sizeof record;
        return record;
    }

    void end() const {
        if (at_ != bytes_.size()) {
            throw std::runtime_error(std::string("a ") + what_ + " message of " +
                                     std::to_string(bytes_.size()) + " bytes holds more than " +
                                     std::to_string(at_));
        }
    }

    // At most this many more records of a size can be left.
    std::size_t records_left(std::size_t size) const { return (bytes_.size() - at_) / size; }

private:
    const std::vector<char>& bytes_;
    const char* what_;
    std::size_t at_ = 0;
};

// A value a message carries beside its flag: present when the flag is set.
std::optional<double> present_if(std::int32_t flag, double value) {
    return flag != 0 ? std::optional<double>(value) : std::nullopt;
}

AngleMessage angle_message(const CriticalAngle& angle) {
    if (angle.planets.size() > 2) {
        throw std::logic_error("a cluster judges angles of at most two planets");
    }
    AngleMessage m{angle.mean_longitude, angle.perihelion, angle.node,
                   static_cast<std::int32_t>(angle.planets.size()), {0, 0}, {0, 0}};
    for (std::size_t j = 0; j < angle.planets.size(); ++j) {
        m.planet[j] = angle.planets[j].planet;
        m.coefficient[j] = angle.planets[j].coefficient;
    }
    return m;
}

CriticalAngle critical_angle(const AngleMessage& m) {
    if (m.planets < 0 || m.planets > 2) {
        throw std::runtime_error("an angle message names " + std::to_string(m.planets) +
                                 " planets");
    }
    CriticalAngle angle{m.mean_longitude, m.perihelion, m.node, {}};
    for (std::int32_t j = 0; j < m.planets; ++j) {
        angle.planets.push_back(PlanetTerm{m.planet[j], m.coefficient[j]});
    }
    return angle;
}

}  // namespace

std::vector<char> bodies_bytes(std::uint64_t first, std::uint64_t system,
                               const IntegrationSettings& run, std::span<const BodyAtEpoch> bodies) {
    MessageBytes bytes;
    bytes.add(BodiesHeader{first, bodies.size(), system, run.years, run.step_years,
                           run.sample_years, run.filter_years, run.windows,
                           run.keep_filtered ? 1 : 0});
    for (const BodyAtEpoch& body : bodies) {
        const OrbitalElements& o = body.elements;
        bytes.add(BodyMessage{body.epoch, o.a, o.e, o.inc, o.node, o.argper, o.mean_anomaly,
                              body.angles.size()});
    }
    for (const BodyAtEpoch& body : bodies) {
        for (const CriticalAngle& angle : body.angles) {
            bytes.add(angle_message(angle));
        }
    }
    return bytes.take();
}

BodiesPart bodies_part_of(const std::vector<char>& bytes) {
    MessageReader reader(bytes, "bodies");
    const auto header = reader.next<BodiesHeader>();
    if (header.count > reader.records_left(sizeof(BodyMessage))) {
        throw std::runtime_error("a bodies message does not hold its " +
                                 std::to_string(header.count) + " bodies");
    }
    BodiesPart part{header.first, header.system, {}, {}};
    part.run.years = header.years;
    part.run.step_years = header.step_years;
    part.run.sample_years = header.sample_years;
    part.run.filter_years = header.filter_years;
    part.run.windows = header.windows;
    part.run.keep_filtered = header.keep_filtered != 0;
    std::vector<std::uint64_t> angles;
    for (std::uint64_t b = 0; b < header.count; ++b) {
        const auto m = reader.next<BodyMessage>();
        part.bodies.push_back(BodyAtEpoch{
            m.epoch, OrbitalElements{m.a, m.e, m.inc, m.node, m.argper, m.mean_anomaly}, {}});
        angles.push_back(m.angles);
    }
    for (std::size_t b = 0; b < part.bodies.size(); ++b) {
        for (std::uint64_t j = 0; j < angles[b]; ++j) {
            part.bodies[b].angles.push_back(critical_angle(reader.next<AngleMessage>()));
        }
    }
    reader.end();
    return part;
}

std::vector<char> verdicts_bytes(std::uint64_t first, const BodyVerdicts& verdicts) {
    MessageBytes bytes;
    bytes.add(VerdictsHeader{first, verdicts.size()});
    for (const BodyOutcome& body : verdicts) {
        bytes.add(BodyOutcomeMessage{body.verdicts.size(), body.a_mean, body.filtered_a.size()});
    }
    for (const BodyOutcome& body : verdicts) {
        for (const AngleVerdict& v : body.verdicts) {
            bytes.add(AngleVerdictMessage{v.fraction, v.centre.value_or(0.0),
                                          v.amplitude.value_or(0.0), v.librating ? 1 : 0,
                                          v.centre ? 1 : 0, v.amplitude ? 1 : 0,
                                          v.librating_first_half ? 1 : 0});
        }
    }
    for (const BodyOutcome& body : verdicts) {
        for (const std::vector<double>& series : body.filtered) {
            if (series.size() != body.filtered_a.size()) {
                throw std::logic_error("a body's filtered series differ in length");
            }
            for (const double value : series) {
                bytes.add(value);
            }
        }
        for (const double value : body.filtered_a) {
            bytes.add(value);
        }
    }
    return bytes.take();
}

VerdictsPart verdicts_part_of(const std::vector<char>& bytes) {
    MessageReader reader(bytes, "body verdicts");
    const auto header = reader.next<VerdictsHeader>();
    if (header.count > reader.records_left(sizeof(BodyOutcomeMessage))) {
        throw std::runtime_error("a body verdicts message does not hold its " +
                                 std::to_string(header.count) + " bodies");
    }
    std::vector<BodyOutcomeMessage> shapes;
    for (std::uint64_t b = 0; b < header.count; ++b) {
        shapes.push_back(reader.next<BodyOutcomeMessage>());
    }
    VerdictsPart part{header.first, BodyVerdicts(shapes.size())};
    for (std::size_t b = 0; b < shapes.size(); ++b) {
        part.verdicts[b].a_mean = shapes[b].a_mean;
        for (std::uint64_t j = 0; j < shapes[b].angles; ++j) {
            const auto m = reader.next<AngleVerdictMessage>();
            part.verdicts[b].verdicts.push_back(AngleVerdict{
                m.librating != 0, m.fraction, present_if(m.has_centre, m.centre),
                present_if(m.has_amplitude, m.amplitude), m.librating_first_half != 0});
        }
    }
    for (std::size_t b = 0; b < shapes.size(); ++b) {
        if (shapes[b].bins == 0) {
            continue;
        }
        const auto series = [&] {
            if (shapes[b].bins > reader.records_left(sizeof(double))) {
                throw std::runtime_error("a body verdicts message does not hold its series");
            }
            std::vector<double> values(shapes[b].bins);
            for (double& value : values) {
                value = reader.next<double>();
            }
            return values;
        };
        for (std::uint64_t j = 0; j < shapes[b].angles; ++j) {
            part.verdicts[b].filtered.push_back(series());
        }
        part.verdicts[b].filtered_a = series();
    }
    reader.end();
    return part;
}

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

VerificationMessage verification_message(const VerificationSettings& s) {
    if (!s.other_planets.empty() || s.run.keep_filtered) {
        throw std::logic_error("a cluster verifies with the pair's planets only and keeps no series");
    }
    const Resonance& r = s.resonance;
    return VerificationMessage{r.p1,
                               r.p2,
                               r.k0,
                               r.k1,
                               r.k2,
                               s.a_points,
                               s.sigma_points,
                               static_cast<std::int32_t>(s.model),
                               s.run.windows,
                               static_cast<std::int32_t>(s.starting_a),
                               r.location,
                               s.orbit.e,
                               s.orbit.inc,
                               s.orbit.argper,
                               s.node,
                               s.a_span,
                               s.run.years,
                               s.run.step_years,
                               s.run.sample_years,
                               s.run.filter_years,
                               s.calibration_years};
}

VerificationSettings verification_settings(const VerificationMessage& m) {
    VerificationSettings s;
    s.resonance = Resonance{m.p1, m.p2, m.k0, m.k1, m.k2, m.location};
    s.orbit = Orbit{m.e, m.inc, m.argper};
    s.node = m.node;
    s.a_span = m.a_span;
    s.a_points = m.a_points;
    s.sigma_points = m.sigma_points;
    s.model = static_cast<PlanetModel>(m.model);
    s.run.years = m.years;
    s.run.step_years = m.step_years;
    s.run.sample_years = m.sample_years;
    s.run.filter_years = m.filter_years;
    s.run.windows = m.windows;
    s.starting_a = static_cast<StartingA>(m.starting_a);
    s.calibration_years = m.calibration_years;
    return s;
}

std::vector<char> particle_rows_bytes(std::uint64_t first, std::span<const VerificationRow> rows) {
    const ParticleRowsHeader header{first, rows.size()};
    std::vector<char> bytes(sizeof header + rows.size() * sizeof(ParticleRowMessage));
    std::memcpy(bytes.data(), &header, sizeof header);
    char* at = bytes.data() + sizeof header;
    for (const VerificationRow& r : rows) {
        const ParticleRowMessage m{r.a0,
                                   r.sigma0,
                                   r.a0_osculating,
                                   r.centre.value_or(0.0),
                                   r.amplitude.value_or(0.0),
                                   r.a_mean,
                                   r.fraction,
                                   r.years,
                                   r.librating ? 1 : 0,
                                   r.centre ? 1 : 0,
                                   r.amplitude ? 1 : 0,
                                   static_cast<std::int32_t>(r.fate),
                                   r.encounter_planet,
                                   r.librating_first_half ? 1 : 0};
        std::memcpy(at, &m, sizeof m);
        at += sizeof m;
    }
    return bytes;
}

ParticleRows particle_rows_of(const std::vector<char>& bytes) {
    ParticleRowsHeader header{};
    if (bytes.size() < sizeof header) {
        throw std::runtime_error("a particle rows message of " + std::to_string(bytes.size()) +
                                 " bytes is shorter than its header");
    }
    std::memcpy(&header, bytes.data(), sizeof header);
    if (bytes.size() != sizeof header + header.count * sizeof(ParticleRowMessage)) {
        throw std::runtime_error("a particle rows message of " + std::to_string(bytes.size()) +
                                 " bytes does not hold its " + std::to_string(header.count) +
                                 " rows");
    }
    ParticleRows rows{header.first, {}};
    rows.rows.reserve(header.count);
    for (std::uint64_t j = 0; j < header.count; ++j) {
        ParticleRowMessage m{};
        std::memcpy(&m, bytes.data() + sizeof header + j * sizeof m, sizeof m);
        rows.rows.push_back(VerificationRow{
            m.a0, m.sigma0, m.a0_osculating, m.librating != 0, present_if(m.has_centre, m.centre),
            present_if(m.has_amplitude, m.amplitude), m.a_mean, m.fraction,
            static_cast<ParticleFate>(m.fate), m.encounter_planet, m.years,
            m.librating_first_half != 0});
    }
    return rows;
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
template std::vector<ParticleJob> unpack(const std::vector<char>&);

std::string failure_text(const std::string& what) {
    return what.size() <= failure_length_limit ? what : what.substr(0, failure_length_limit) + "...";
}

}  // namespace tbres::mpi
