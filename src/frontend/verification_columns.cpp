#include "frontend/verification_columns.hpp"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "frontend/body_trust.hpp"
#include "frontend/result_columns.hpp"

namespace tbres::frontend {

namespace {

Cell or_nan(const std::optional<double>& value) {
    return Cell{value.value_or(std::numeric_limits<double>::quiet_NaN())};
}

// The summary column of that name.
const Column<VerificationVerdict>& summary_column(std::string_view name) {
    for (const Column<VerificationVerdict>& column : summary_columns()) {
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
        {"librating_first_half", CellKind::flag, "",
         [](const Row& r) { return Cell{r.librating_first_half}; }},
    };
    return columns;
}

namespace {

// The summary's own columns, before the islands and the verdict's.
std::vector<Column<VerificationVerdict>> base_summary_columns() {
    using Verdict = VerificationVerdict;
    return {
        {"librating_particles", CellKind::integer, "",
         [](const Verdict& v) { return Cell{v.summary.librating_particles}; }},
        {"centre_sigma", CellKind::real, degrees,
         [](const Verdict& v) { return or_nan(v.summary.centre_sigma); }},
        {"centre_a", CellKind::real, au, [](const Verdict& v) { return or_nan(v.summary.centre_a); }},
        {"width", CellKind::real, au, [](const Verdict& v) { return or_nan(v.summary.width); }},
        {"a_min", CellKind::real, au, [](const Verdict& v) { return or_nan(v.summary.a_min); }},
        {"a_max", CellKind::real, au, [](const Verdict& v) { return or_nan(v.summary.a_max); }},
        {"width_sigma", CellKind::real, degrees,
         [](const Verdict& v) { return or_nan(v.summary.width_sigma); }},
    };
}

// What the verdict can be taken for.
std::vector<Column<VerificationVerdict>> trust_columns() {
    using Verdict = VerificationVerdict;
    return {
        {"run_floor", CellKind::real, au, [](const Verdict& v) { return Cell{v.run_floor}; }},
        {"edge", CellKind::integer, "", [](const Verdict& v) { return Cell{v.edge}; }},
        {"first_half_librating_particles", CellKind::integer, "",
         [](const Verdict& v) { return Cell{v.summary.first_half_librating_particles}; }},
        {"trust", CellKind::text, "", [](const Verdict& v) { return Cell{trust_name(v.trust)}; }},
    };
}

std::vector<Column<VerificationVerdict>> summary_of(bool islands) {
    using Verdict = VerificationVerdict;
    std::vector<Column<Verdict>> columns = base_summary_columns();
    if (islands) {
        columns.push_back({"islands", CellKind::integer, "", [](const Verdict& v) {
                               return Cell{static_cast<std::int64_t>(v.summary.island_centres.size())};
                           }});
        for (const auto& island : {std::pair{"island_centre", std::size_t{0}},
                                   std::pair{"second_island_centre", std::size_t{1}}}) {
            const std::size_t rank = island.second;
            columns.push_back({island.first, CellKind::real, degrees, [rank](const Verdict& v) {
                                   return or_nan(ranked_island_centre(v.summary, rank));
                               }});
        }
    }
    const std::vector<Column<Verdict>> trust = trust_columns();
    columns.insert(columns.end(), trust.begin(), trust.end());
    return columns;
}

}  // namespace

const std::vector<Column<VerificationVerdict>>& summary_columns(bool islands) {
    static const std::vector<Column<VerificationVerdict>> plain = summary_of(false);
    static const std::vector<Column<VerificationVerdict>> with_islands = summary_of(true);
    return islands ? with_islands : plain;
}

std::vector<Column<ResultRow>> nbody_columns() {
    std::vector<Column<ResultRow>> columns;
    for (const auto& [name, field] :
         {std::pair{"nbody_librating_particles", "librating_particles"},
          std::pair{"nbody_centre", "centre_sigma"}, std::pair{"nbody_centre_a", "centre_a"},
          std::pair{"nbody_width", "width"}, std::pair{"nbody_run_floor", "run_floor"},
          std::pair{"nbody_trust", "trust"}}) {
        const Column<VerificationVerdict>& column = summary_column(field);
        columns.push_back(Column<ResultRow>{
            name, column.kind, column.unit,
            [value = column.value](const ResultRow& r) { return value(r.nbody.value()); }});
    }
    // A two-body row's centre is its largest island's.
    columns[1].value = [three_body = columns[1].value](const ResultRow& r) {
        return is_two_body(r.input.resonance)
                   ? or_nan(ranked_island_centre(r.nbody->summary, 0))
                   : three_body(r);
    };
    columns.push_back(Column<ResultRow>{"nbody_years", CellKind::real, years_unit,
                                        [](const ResultRow& r) { return Cell{r.nbody->years}; }});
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
        {"nbody_kind", CellKind::text, "",
         [](const ResultRow& r) {
             return Cell{angle_kind_name(angle_kind(r.body_verdict.value()))};
         }},
        {"nbody_trust", CellKind::text, "",
         [](const ResultRow& r) { return Cell{trust_name(r.body_trust.value())}; }},
    };
}

}  // namespace tbres::frontend
