#include "frontend/result_columns.hpp"

#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <mutex>

#include "core/sample_sigma.hpp"
#include "core/value_text.hpp"
#include "frontend/resonance_label.hpp"
#include "frontend/two_body_neighbours.hpp"
#include "frontend/verification_columns.hpp"

namespace tbres::frontend {

namespace {

using Columns = std::vector<Column<ResultRow>>;

Cell whole(std::int64_t value) { return Cell{value}; }

void append(Columns& columns, const Columns& more) {
    columns.insert(columns.end(), more.begin(), more.end());
}

double global_sigma(const std::optional<Extremum>& extremum) {
    return extremum ? extremum->sigma : std::numeric_limits<double>::quiet_NaN();
}

// The labels of a run's resonances, each made once and kept while the
// columns are, so that a row's cell can view it (a run's rows repeat their
// resonances: a map's at every grid point, a catalogue's in many bodies'
// windows); the columns may be read on several threads at once.
class LabelBook {
public:
    explicit LabelBook(PlanetTable planets) : planets_(std::move(planets)) {}

    std::string_view label(const Resonance& r) const {
        const Key key{r.p1, r.p2, r.k0, r.k1, r.k2};
        const std::lock_guard lock(mutex_);
        auto found = labels_.find(key);
        if (found == labels_.end()) {
            found = labels_.emplace(key, resonance_label(planets_, r)).first;
        }
        return found->second;
    }

    // A two-body row's second planet, number 0, has no name.
    std::string_view name(std::int32_t number) const {
        return number == 0 ? std::string_view() : planets_.planet(number).name;
    }

private:
    using Key = std::array<std::int32_t, 5>;
    PlanetTable planets_;
    mutable std::mutex mutex_;
    mutable std::map<Key, std::string> labels_;
};

// The resonance's label and its planets' names, after its coefficients.
Columns named_columns(const PlanetTable& planets) {
    const auto book = std::make_shared<const LabelBook>(planets);
    return {
        {"label", CellKind::text, "",
         [book](const ResultRow& r) { return Cell{book->label(r.input.resonance)}; }},
        {"p1_name", CellKind::text, "",
         [book](const ResultRow& r) { return Cell{book->name(r.input.resonance.p1)}; }},
        {"p2_name", CellKind::text, "",
         [book](const ResultRow& r) { return Cell{book->name(r.input.resonance.p2)}; }},
    };
}

Columns computed_columns(const PlanetTable& planets) {
    Columns columns = {
        {"n", CellKind::integer, "",
         [](const ResultRow& r) { return whole(static_cast<std::int64_t>(r.n)); }},
        {"a", CellKind::real, au, [](const ResultRow& r) { return Cell{r.input.a}; }},
    };
    for (Column<ResultRow>& column : read_through<ResultRow>(
             resonance_columns(), [](const ResultRow& r) { return r.input.resonance; })) {
        const bool second_planet = column.name == "p2";
        if (column.name != "a") {
            columns.push_back(std::move(column));
        }
        if (second_planet) {
            append(columns, named_columns(planets));
        }
    }
    const Columns rest = {
        {"e", CellKind::real, "", [](const ResultRow& r) { return Cell{r.input.orbit.e}; }},
        {"inc", CellKind::real, degrees,
         [](const ResultRow& r) { return Cell{r.input.orbit.inc}; }},
        {"argper", CellKind::real, degrees,
         [](const ResultRow& r) { return Cell{r.input.orbit.argper}; }},
        {"drho", CellKind::real, method_units,
         [](const ResultRow& r) { return Cell{r.strength.drho}; }},
        {"rho_mean", CellKind::real, method_units,
         [](const ResultRow& r) { return Cell{r.strength.mean}; }},
        {"sigma_min", CellKind::real, degrees,
         [](const ResultRow& r) { return Cell{global_sigma(r.assessment.extremes.global_min)}; }},
        {"sigma_max", CellKind::real, degrees,
         [](const ResultRow& r) { return Cell{global_sigma(r.assessment.extremes.global_max)}; }},
        {"minima_count", CellKind::integer, "",
         [](const ResultRow& r) {
             return whole(static_cast<std::int64_t>(r.assessment.extremes.minima.size()));
         }},
        {"moid1", CellKind::real, au,
         [](const ResultRow& r) { return Cell{r.assessment.approaches.moid1}; }},
        {"moid2", CellKind::real, au,
         [](const ResultRow& r) { return Cell{r.assessment.approaches.moid2}; }},
        {"reliable", CellKind::flag, "",
         [](const ResultRow& r) { return Cell{r.assessment.reliable}; }},
    };
    columns.insert(columns.end(), rest.begin(), rest.end());
    return columns;
}

// What a row of a run that may hold both kinds says of its resonance.
Columns kind_columns() {
    return {
        {"kind", CellKind::text, "",
         [](const ResultRow& r) { return Cell{resonance_kind_word(r.input.resonance)}; }},
    };
}

Columns convergence_columns() {
    return {
        {"drho_2n", CellKind::real, method_units,
         [](const ResultRow& r) { return Cell{r.drho_2n.value()}; }},
        {"convergence", CellKind::real, "",
         [](const ResultRow& r) {
             const double doubled = r.drho_2n.value();
             return Cell{std::fabs(doubled - r.strength.drho) / std::fabs(doubled)};
         }},
    };
}

Columns extremes_columns() {
    return {
        {"minima", CellKind::extremes, degrees,
         [](const ResultRow& r) {
             return Cell{std::span<const Extremum>(r.assessment.extremes.minima)};
         }},
        {"maxima", CellKind::extremes, degrees,
         [](const ResultRow& r) {
             return Cell{std::span<const Extremum>(r.assessment.extremes.maxima)};
         }},
    };
}

Column<ResultRow> rho_column(std::int32_t sigma_samples) {
    return {"rho", CellKind::reals, method_units,
            [](const ResultRow& r) { return Cell{std::span<const double>(r.strength.rho)}; },
            rho_column_names(sigma_samples)};
}

}  // namespace

const std::vector<Column<Planet>>& planet_columns() {
    static const std::vector<Column<Planet>> columns = {
        {"number", CellKind::integer, "", [](const Planet& p) { return whole(p.number); }},
        {"name", CellKind::text, "", [](const Planet& p) { return Cell{p.name}; }},
        {"a", CellKind::real, au, [](const Planet& p) { return Cell{p.a}; }},
        {"mass", CellKind::real, "Jupiter masses", [](const Planet& p) { return Cell{p.mass}; }},
        {"mean_motion", CellKind::real, "k rad/day",
         [](const Planet& p) { return Cell{p.mean_motion}; }},
    };
    return columns;
}

const std::vector<Column<Resonance>>& resonance_columns() {
    static const std::vector<Column<Resonance>> columns = {
        {"k0", CellKind::integer, "", [](const Resonance& r) { return whole(r.k0); }},
        {"k1", CellKind::integer, "", [](const Resonance& r) { return whole(r.k1); }},
        {"p1", CellKind::integer, "", [](const Resonance& r) { return whole(r.p1); }},
        {"k2", CellKind::integer, "", [](const Resonance& r) { return whole(r.k2); }},
        {"p2", CellKind::integer, "", [](const Resonance& r) { return whole(r.p2); }},
        {"p", CellKind::integer, "", [](const Resonance& r) { return whole(coefficient_sum(r)); }},
        {"q", CellKind::integer, "", [](const Resonance& r) { return whole(order(r)); }},
        {"a", CellKind::real, au, [](const Resonance& r) { return Cell{r.location}; }},
    };
    return columns;
}

std::vector<Column<ResultRow>> result_columns(const Computation& computation,
                                              const RowChoice& rows, const PlanetTable& planets) {
    Columns columns = computed_columns(planets);
    if (rows.kinds) {
        append(columns, kind_columns());
    }
    if (computation.convergence) {
        append(columns, convergence_columns());
    }
    append(columns, extremes_columns());
    if (rows.rho) {
        columns.push_back(rho_column(computation.grid.sigma_samples));
    }
    return columns;
}

std::vector<Column<ResultRow>> body_columns(const Computation& computation,
                                            const RowChoice& rows, const PlanetTable& planets,
                                            bool verified, bool mean_a) {
    Columns columns = {
        {"body", CellKind::text, "",
         [](const ResultRow& r) { return Cell{std::string_view(r.body->name)}; }},
        {"body_a", CellKind::real, au, [](const ResultRow& r) { return Cell{r.body->a}; }},
        {"body_e", CellKind::real, "", [](const ResultRow& r) { return Cell{r.input.orbit.e}; }},
        {"body_inc", CellKind::real, degrees,
         [](const ResultRow& r) { return Cell{r.input.orbit.inc}; }},
        {"body_argper", CellKind::real, degrees,
         [](const ResultRow& r) { return Cell{r.input.orbit.argper}; }},
    };
    if (mean_a) {
        columns.push_back({"body_mean_a", CellKind::real, au,
                           [](const ResultRow& r) { return Cell{r.body->mean_a.value()}; }});
    }
    append(columns, result_columns(computation, rows, planets));
    columns.push_back({"delta_a", CellKind::real, au, [](const ResultRow& r) {
                           return Cell{r.body->window_a() - r.input.resonance.location};
                       }});
    if (verified) {
        append(columns, body_verdict_columns());
    }
    if (rows.neighbours) {
        append(columns, neighbour_columns());
    }
    return columns;
}

std::vector<Column<ResultRow>> grid_columns(const Computation& computation,
                                            const RowChoice& rows, const PlanetTable& planets) {
    Columns columns = {
        {"grid_e", CellKind::real, "", [](const ResultRow& r) { return Cell{r.input.orbit.e}; }},
        {"grid_inc", CellKind::real, degrees,
         [](const ResultRow& r) { return Cell{r.input.orbit.inc}; }},
        {"grid_argper", CellKind::real, degrees,
         [](const ResultRow& r) { return Cell{r.input.orbit.argper}; }},
    };
    append(columns, result_columns(computation, rows, planets));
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

}  // namespace tbres::frontend
