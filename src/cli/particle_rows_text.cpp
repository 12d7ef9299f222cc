#include "cli/particle_rows_text.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "frontend/option_text.hpp"
#include "frontend/verification_columns.hpp"

namespace tbres::cli {

namespace {

constexpr std::size_t field_count = 11;

double real_of(std::string_view text) {
    if (text == "nan") {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (text == "inf" || text == "-inf") {
        return text[0] == '-' ? -HUGE_VAL : HUGE_VAL;
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        throw std::logic_error("not a real of a particle's row: " + std::string(text));
    }
    return value;
}

std::optional<double> present(double value) {
    return std::isnan(value) ? std::nullopt : std::optional<double>(value);
}

ParticleFate fate_of(std::string_view text) {
    for (const ParticleFate fate : {ParticleFate::completed, ParticleFate::escaped,
                                    ParticleFate::planet_encounter, ParticleFate::sun_encounter}) {
        if (frontend::fate_name(fate) == text) {
            return fate;
        }
    }
    throw std::logic_error("not a particle's fate: " + std::string(text));
}

VerificationRow row_of(std::string_view line) {
    const std::vector<std::string_view> f = frontend::split(line, ',');
    if (f.size() != field_count) {
        throw std::logic_error("not a particle's row: " + std::string(line));
    }
    const auto planet = frontend::parse_integer(f[9]);
    return VerificationRow{real_of(f[0]),
                           real_of(f[1]),
                           real_of(f[2]),
                           f[3] == "true",
                           present(real_of(f[4])),
                           present(real_of(f[5])),
                           real_of(f[6]),
                           real_of(f[7]),
                           fate_of(f[8]),
                           static_cast<std::int32_t>(planet.value_or(0)),
                           real_of(f[10])};
}

}  // namespace

std::vector<VerificationRow> particle_rows_of(std::string_view text) {
    std::vector<VerificationRow> rows;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        rows.push_back(row_of(text.substr(0, end)));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return rows;
}

}  // namespace tbres::cli
