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
               "critical angle, filtered over 20 tau years, never completes a circuit in the "
               "run; a two-body resonance's wide grid filters over less where a circulating "
               "angle at its edge would turn more than a quarter circuit in 20 tau years "
               "(filter_reason). The run's time scale tau is the shortest orbital period of the pair and "
               "the particle below a year, 1 from a year to 6 years (Jupiter and Saturn with "
               "the main belt), and grows with it beyond. Each default and its reason are in "
               "the '# ' lines (years_reason, step_reason, a_span_reason). run_floor is "
               "(4/3)(a/k0)(P/T), P the particle's period and T the run: a circulating angle "
               "within half of it of exact resonance cannot complete a circuit. trust: measured "
               "(the verdict stands), edge (librating particles start at the grid's first or "
               "last a: the zone may go on beyond it), below_floor (a zone no wider than "
               "run_floor: its width is only an upper bound), short (the run is shorter than "
               "three forecast libration periods or 20 orbits), eroding (fewer than 0.6 of the "
               "first_half_librating_particles, those whose angle librates over the run's "
               "first half, librate over the whole run: the zone is losing particles); "
               "anything but measured also prints one warning on standard error saying what "
               "to give.";
    }
    frontend::Computation computation;
    computation.convergence = true;
    frontend::RowChoice rows;
    rows.rho = true;
    rows.kinds = true;
    rows.neighbours = subcommand.name == "bodies";
    const PlanetTable planets;
    auto columns = subcommand.name == "bodies"
                       ? frontend::body_columns(computation, rows, planets, true, true)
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
           std::string(subcommand.name == "survey" ? ", nbody_* with --verify"
                       : subcommand.name == "bodies"
                           ? ", nbody_* with --verify, body_mean_a with --window-on mean (the "
                             "default with --verify)"
                           : "") +
           "): " + named_columns(columns);
}

}  // namespace tbres::cli
