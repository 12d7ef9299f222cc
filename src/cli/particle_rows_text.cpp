#include "cli/particle_rows_text.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "core/value_text.hpp"
#include "frontend/option_text.hpp"
#include "frontend/verification_columns.hpp"

namespace tbres::cli {

namespace {

constexpr std::size_t field_count = 12;

constexpr ParticleFate fates[] = {ParticleFate::completed, ParticleFate::escaped,
                                  ParticleFate::planet_encounter, ParticleFate::sun_encounter};

std::optional<double> real_of(std::string_view text) {
    if (text == "nan") {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (text == "inf" || text == "-inf") {
        return text[0] == '-' ? -HUGE_VAL : HUGE_VAL;
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> present(double value) {
    return std::isnan(value) ? std::nullopt : std::optional<double>(value);
}

std::optional<ParticleFate> fate_of(std::string_view text) {
    for (const ParticleFate fate : fates) {
        if (frontend::fate_name(fate) == text) {
            return fate;
        }
    }
    return std::nullopt;
}

std::string fate_names() {
    return "completed, escaped, planet_encounter or sun_encounter";
}

// Whether `x` is one of the shares k / windows, k = 0 .. windows, that the
// verdict computes, bit for bit.
bool whole_windows(double x, std::int32_t windows) {
    for (std::int32_t k = 0; k <= windows; ++k) {
        if (x == static_cast<double>(k) / static_cast<double>(windows)) {
            return true;
        }
    }
    return false;
}

bool positive(double x) { return std::isfinite(x) && x > 0.0; }

std::optional<std::string> libration_fault(const VerificationRow& row) {
    if (row.librating && !row.librating_first_half) {
        return "it librates over the whole run but not over its first half, which a "
               "libration over the whole run includes";
    }
    if (!row.librating) {
        if (row.centre || row.amplitude) {
            return "its centre and amplitude are not nan, as a circulating particle's are";
        }
        return std::nullopt;
    }
    if (!row.centre || !(*row.centre >= 0.0 && *row.centre < 360.0)) {
        return "its centre is not in [0, 360) degrees, as a librating particle's is";
    }
    if (!row.amplitude || !(*row.amplitude >= 0.0 && *row.amplitude <= 180.0)) {
        return "its amplitude is not in [0, 180] degrees, as a librating particle's is";
    }
    return std::nullopt;
}

std::optional<std::string> ending_fault(const VerificationRow& row,
                                        const VerificationSettings& settings,
                                        std::int32_t planets) {
    const RunPlan plan = plan_run(settings.run);
    const double whole_run = static_cast<double>(plan.steps) * settings.run.step_years;
    if (row.fate == ParticleFate::completed ? row.years != whole_run
                                            : !(row.years > 0.0 && row.years <= whole_run)) {
        return "its years are not " +
               std::string(row.fate == ParticleFate::completed ? "" : "above 0 and at most ") +
               "the run's " + shortest_text(whole_run) + " years, as a particle " +
               (row.fate == ParticleFate::completed ? "that completed" : "stopped early") +
               " has";
    }
    if (row.fate == ParticleFate::planet_encounter
            ? !(row.encounter_planet >= 1 && row.encounter_planet <= planets)
            : row.encounter_planet != 0) {
        return row.fate == ParticleFate::planet_encounter
                   ? "its encounter_planet is not a planet 1 to " + std::to_string(planets)
                   : std::string("its encounter_planet is not 0, as a particle's that met no "
                                 "planet is");
    }
    return std::nullopt;
}

}  // namespace

ReadParticleRow particle_row_of(std::string_view line) {
    const std::vector<std::string_view> f = frontend::split(line, ',');
    if (f.size() != field_count) {
        return {std::nullopt, "it has " + std::to_string(f.size()) + " fields where this run "
                              "writes " + std::to_string(field_count)};
    }
    double reals[field_count] = {};
    for (const std::size_t j : {0, 1, 2, 4, 5, 6, 7, 10}) {
        const auto value = real_of(f[j]);
        if (!value) {
            return {std::nullopt, "its field " + frontend::particle_columns()[j].name + " is '" +
                                      std::string(f[j]) + "', which is not a number"};
        }
        reals[j] = *value;
    }
    const auto fate = fate_of(f[8]);
    if (!fate) {
        return {std::nullopt, "its field fate is '" + std::string(f[8]) +
                                  "', which is not a fate this run writes (" + fate_names() + ")"};
    }
    const auto planet = frontend::parse_integer(f[9]);
    const auto flag = [](std::string_view text) { return text == "true" || text == "false"; };
    if (!planet || !flag(f[3]) || !flag(f[11])) {
        return {std::nullopt,
                "its field " +
                    std::string(!planet ? "encounter_planet"
                                        : (!flag(f[3]) ? "librating" : "librating_first_half")) +
                    " is not as this run writes it"};
    }
    return {VerificationRow{reals[0], reals[1], reals[2], f[3] == "true", present(reals[4]),
                            present(reals[5]), reals[6], reals[7], *fate,
                            static_cast<std::int32_t>(*planet), reals[10], f[11] == "true"},
            {}};
}

std::optional<std::string> particle_row_fault(const VerificationRow& row, const GridPoint& point,
                                              std::size_t index,
                                              const VerificationSettings& settings,
                                              std::int32_t planets) {
    if (!(row.a0 == point.a0 && row.sigma0 == point.sigma0)) {
        return "its a0 and sigma0 are not the grid's point " + std::to_string(index + 1) +
               " (a0 " + shortest_text(point.a0) + ", sigma0 " + shortest_text(point.sigma0) +
               ")";
    }
    if (!positive(row.a0_osculating) || !positive(row.a_mean)) {
        return "its a0_osculating and a_mean are not finite numbers of au above 0";
    }
    if (auto fault = libration_fault(row)) {
        return fault;
    }
    if (!whole_windows(row.fraction, settings.run.windows)) {
        return "its fraction is not a whole number of the run's " +
               std::to_string(settings.run.windows) + " windows";
    }
    return ending_fault(row, settings, planets);
}

}  // namespace tbres::cli
