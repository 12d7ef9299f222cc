#include "cli/result_columns.hpp"

#include "cli/option_values.hpp"
#include "core/resonance.hpp"
#include "core/sample_sigma.hpp"

#include <cmath>
#include <limits>

namespace tbres::cli {

namespace {

double global_sigma(const std::optional<Extremum>& extremum) {
    return extremum ? extremum->sigma : std::numeric_limits<double>::quiet_NaN();
}

const std::vector<Column>& survey_columns() {
    static const std::vector<Column> columns = {
        {"n", CellKind::integer,
         [](const ResultRow& r) { return Cell{static_cast<std::int64_t>(r.n)}; }},
        {"a", CellKind::real, [](const ResultRow& r) { return Cell{r.input.a}; }},
        {"k0", CellKind::integer,
         [](const ResultRow& r) { return Cell{std::int64_t{r.input.resonance.k0}}; }},
        {"k1", CellKind::integer,
         [](const ResultRow& r) { return Cell{std::int64_t{r.input.resonance.k1}}; }},
        {"p1", CellKind::integer,
         [](const ResultRow& r) { return Cell{std::int64_t{r.input.resonance.p1}}; }},
        {"k2", CellKind::integer,
         [](const ResultRow& r) { return Cell{std::int64_t{r.input.resonance.k2}}; }},
        {"p2", CellKind::integer,
         [](const ResultRow& r) { return Cell{std::int64_t{r.input.resonance.p2}}; }},
        {"p", CellKind::integer,
         [](const ResultRow& r) { return Cell{coefficient_sum(r.input.resonance)}; }},
        {"q", CellKind::integer, [](const ResultRow& r) { return Cell{order(r.input.resonance)}; }},
        {"e", CellKind::real, [](const ResultRow& r) { return Cell{r.input.orbit.e}; }},
        {"inc", CellKind::real, [](const ResultRow& r) { return Cell{r.input.orbit.inc}; }},
        {"argper", CellKind::real, [](const ResultRow& r) { return Cell{r.input.orbit.argper}; }},
        {"drho", CellKind::real, [](const ResultRow& r) { return Cell{r.strength.drho}; }},
        {"rho_mean", CellKind::real, [](const ResultRow& r) { return Cell{r.strength.mean}; }},
        {"sigma_min", CellKind::real,
         [](const ResultRow& r) { return Cell{global_sigma(r.assessment.extremes.global_min)}; }},
        {"sigma_max", CellKind::real,
         [](const ResultRow& r) { return Cell{global_sigma(r.assessment.extremes.global_max)}; }},
        {"minima_count", CellKind::integer,
         [](const ResultRow& r) {
             return Cell{static_cast<std::int64_t>(r.assessment.extremes.minima.size())};
         }},
        {"moid1", CellKind::real,
         [](const ResultRow& r) { return Cell{r.assessment.approaches.moid1}; }},
        {"moid2", CellKind::real,
         [](const ResultRow& r) { return Cell{r.assessment.approaches.moid2}; }},
        {"reliable", CellKind::flag,
         [](const ResultRow& r) { return Cell{r.assessment.reliable}; }},
    };
    return columns;
}

const std::vector<Column>& convergence_columns() {
    static const std::vector<Column> columns = {
        {"drho_2n", CellKind::real, [](const ResultRow& r) { return Cell{r.drho_2n.value()}; }},
        {"convergence", CellKind::real,
         [](const ResultRow& r) {
             const double doubled = r.drho_2n.value();
             return Cell{std::fabs(doubled - r.strength.drho) / std::fabs(doubled)};
         }},
    };
    return columns;
}

}  // namespace

std::vector<Column> result_columns(bool convergence) {
    std::vector<Column> columns = survey_columns();
    if (convergence) {
        columns.insert(columns.end(), convergence_columns().begin(), convergence_columns().end());
    }
    return columns;
}

std::vector<std::string> rho_column_names(std::int32_t sigma_samples) {
    std::vector<std::string> names;
    const auto count = static_cast<std::size_t>(sigma_samples);
    for (std::size_t j = 0; j < count; ++j) {
        names.push_back("rho_" + shortest_text(sample_sigma(j, count)));
    }
    return names;
}

}  // namespace tbres::cli
