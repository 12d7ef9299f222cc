#include "frontend/verification_columns.hpp"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "frontend/result_columns.hpp"

namespace tbres::frontend {

namespace {

Cell or_nan(const std::optional<double>& value) {
    return Cell{value.value_or(std::numeric_limits<double>::quiet_NaN())};
}

// The centre of the island of rank `rank` by particles, most first (the
// first in sigma on a tie); nothing beyond the islands.
std::optional<double> island_centre(const VerificationSummary& s, std::size_t rank) {
    std::vector<std::size_t> order(s.island_centres.size());
    for (std::size_t j = 0; j < order.size(); ++j) {
        order[j] = j;
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
        return s.island_particles[x] > s.island_particles[y];
    });
    if (rank >= order.size()) {
        return std::nullopt;
    }
    return s.island_centres[order[rank]];
}

// The summary column of that name.
const Column<VerificationSummary>& summary_column(std::string_view name) {
    for (const Column<VerificationSummary>& column : summary_columns()) {
        if (column.name == name) {
            return column;
        }
    }
    throw std::logic_error("no summary column " + std::string(name));
}

}  // namespace

std::string_view fate_name(ParticleFate fate) {
    switch (fate) {
        case ParticleFate::escaped: return "escaped";
        case ParticleFate::planet_encounter: return "planet_encounter";
        case ParticleFate::sun_encounter: return "sun_encounter";
        case ParticleFate::completed: break;
    }
    return "completed";
}

const std::vector<Column<VerificationRow>>& particle_columns() {
    using Row = VerificationRow;
    static const std::vector<Column<Row>> columns = {
        {"a0", CellKind::real, au, [](const Row& r) { return Cell{r.a0}; }},
        {"sigma0", CellKind::real, degrees, [](const Row& r) { return Cell{r.sigma0}; }},
        {"a0_osculating", CellKind::real, au, [](const Row& r) { return Cell{r.a0_osculating}; }},
        {"librating", CellKind::flag, "", [](const Row& r) { return Cell{r.librating}; }},
        {"centre", CellKind::real, degrees, [](const Row& r) { return or_nan(r.centre); }},
        {"amplitude", CellKind::real, degrees, [](const Row& r) { return or_nan(r.amplitude); }},
        {"a_mean", CellKind::real, au, [](const Row& r) { return Cell{r.a_mean}; }},
        {"fraction", CellKind::real, "", [](const Row& r) { return Cell{r.fraction}; }},
        {"fate", CellKind::text, "", [](const Row& r) { return Cell{fate_name(r.fate)}; }},
        {"encounter_planet", CellKind::integer, "",
         [](const Row& r) { return Cell{std::int64_t{r.encounter_planet}}; }},
        {"years", CellKind::real, years_unit, [](const Row& r) { return Cell{r.years}; }},
    };
    return columns;
}

// The columns of every summary.
std::vector<Column<VerificationSummary>> base_summary_columns() {
    using Summary = VerificationSummary;
    return {
        {"librating_particles", CellKind::integer, "",
         [](const Summary& s) { return Cell{s.librating_particles}; }},
        {"centre_sigma", CellKind::real, degrees,
         [](const Summary& s) { return or_nan(s.centre_sigma); }},
        {"centre_a", CellKind::real, au, [](const Summary& s) { return or_nan(s.centre_a); }},
        {"width", CellKind::real, au, [](const Summary& s) { return or_nan(s.width); }},
        {"a_min", CellKind::real, au, [](const Summary& s) { return or_nan(s.a_min); }},
        {"a_max", CellKind::real, au, [](const Summary& s) { return or_nan(s.a_max); }},
        {"width_sigma", CellKind::real, degrees,
         [](const Summary& s) { return or_nan(s.width_sigma); }},
    };
}

const std::vector<Column<VerificationSummary>>& summary_columns(bool islands) {
    using Summary = VerificationSummary;
    static const std::vector<Column<Summary>> plain = base_summary_columns();
    static const std::vector<Column<Summary>> with_islands = [] {
        std::vector<Column<Summary>> columns = base_summary_columns();
        columns.push_back({"islands", CellKind::integer, "", [](const Summary& s) {
                               return Cell{static_cast<std::int64_t>(s.island_centres.size())};
                           }});
        columns.push_back({"island_centre", CellKind::real, degrees,
                           [](const Summary& s) { return or_nan(island_centre(s, 0)); }});
        columns.push_back({"second_island_centre", CellKind::real, degrees,
                           [](const Summary& s) { return or_nan(island_centre(s, 1)); }});
        return columns;
    }();
    return islands ? with_islands : plain;
}

std::vector<Column<ResultRow>> nbody_columns() {
    std::vector<Column<ResultRow>> columns;
    for (const auto& [name, field] :
         {std::pair{"nbody_librating", "librating_particles"}, std::pair{"nbody_centre", "centre_sigma"},
          std::pair{"nbody_centre_a", "centre_a"}, std::pair{"nbody_width", "width"}}) {
        const Column<VerificationSummary>& column = summary_column(field);
        columns.push_back(Column<ResultRow>{
            name, column.kind, column.unit,
            [value = column.value](const ResultRow& r) { return value(r.nbody.value()); }});
    }
    // A two-body row's centre is its largest island's.
    columns[1].value = [three_body = columns[1].value](const ResultRow& r) {
        return is_two_body(r.input.resonance) ? or_nan(island_centre(r.nbody.value(), 0))
                                              : three_body(r);
    };
    return columns;
}

std::vector<Column<ResultRow>> body_verdict_columns() {
    // The centre and amplitude of a whole-run libration, else NaN.
    using Field = std::optional<double> AngleVerdict::*;
    const auto when_librating = [](Field field) {
        return [field](const ResultRow& r) {
            const AngleVerdict& v = r.body_verdict.value();
            return v.librating ? or_nan(v.*field) : or_nan(std::nullopt);
        };
    };
    return {
        {"nbody_librating", CellKind::flag, "",
         [](const ResultRow& r) { return Cell{r.body_verdict.value().librating}; }},
        {"nbody_centre", CellKind::real, degrees, when_librating(&AngleVerdict::centre)},
        {"nbody_amplitude", CellKind::real, degrees, when_librating(&AngleVerdict::amplitude)},
        {"nbody_fraction", CellKind::real, "",
         [](const ResultRow& r) { return Cell{r.body_verdict.value().fraction}; }},
    };
}

}  // namespace tbres::frontend
