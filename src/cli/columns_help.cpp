#include "cli/columns_help.hpp"

#include "frontend/result_columns.hpp"
#include "frontend/two_body_neighbours.hpp"
#include "frontend/verification_columns.hpp"

namespace tbres::cli {

namespace {

// "a [au], b, ...": columns' names with their units.
template <typename Row>
std::string named_columns(const std::vector<frontend::Column<Row>>& columns) {
    std::string text;
    for (const auto& column : columns) {
        if (column.kind == frontend::CellKind::extremes) {
            continue;
        }
        const std::string name = column.kind == frontend::CellKind::reals
                                     ? column.parts.front() + " .. " + column.parts.back()
                                     : column.name;
        text += (text.empty() ? "" : ", ") + name +
                (column.unit.empty() ? "" : " [" + std::string(column.unit) + "]");
    }
    return text;
}

}  // namespace

std::string columns_text(const frontend::Subcommand& subcommand) {
    if (subcommand.name == "verify") {
        return "Columns of the csv, one row per particle: " +
               named_columns(frontend::particle_columns()) +
               ". After the rows, the summary as '# name: value' lines (json: \"summary\"): " +
               named_columns(frontend::summary_columns()) +
               " (nan, in json null, when no particle librates). A particle librates when its "
               "critical angle, filtered over 20 years, never completes a circuit in the run.";
    }
    frontend::Computation computation;
    computation.convergence = true;
    frontend::RowChoice rows;
    rows.rho = true;
    rows.kinds = true;
    rows.neighbours = subcommand.name == "bodies";
    const PlanetTable planets;
    auto columns = subcommand.name == "bodies"
                       ? frontend::body_columns(computation, rows, planets, true)
                   : subcommand.name == "map" ? frontend::grid_columns(computation, rows, planets)
                                              : frontend::result_columns(computation, rows, planets);
    if (subcommand.name == "survey") {
        const auto nbody = frontend::nbody_columns();
        columns.insert(columns.end(), nbody.begin(), nbody.end());
        const auto neighbour = frontend::neighbour_columns();
        columns.insert(columns.end(), neighbour.begin(), neighbour.end());
    }
    const bool searches = subcommand.name == "survey" || subcommand.name == "bodies";
    return "Columns of the csv (kind when two-body rows are possible: --kind two-body or all, "
           "or a two-body --k" +
           std::string(searches ? "; two_body and inside_two_body with --kind all" : "") +
           "; drho_2n and convergence with --convergence, rho_* with --rho" +
           std::string(subcommand.name == "survey" || subcommand.name == "bodies"
                           ? ", nbody_* with --verify"
                           : "") +
           "): " + named_columns(columns);
}

}  // namespace tbres::cli
