/*
 * Finds, for a three-body row, the strongest two-body resonance whose libration zone contains the
 * row's semi-major axis. neighbour() searches the candidates near that axis and asks zone_of() for
 * the strength and half width of each, which are kept in a map guarded by a mutex.
 */
#include "frontend/two_body_neighbours.hpp"

#include <cmath>
#include <optional>

#include "core/two_body_forecast.hpp"
#include "core/two_body_search.hpp"
#include "frontend/resonance_label.hpp"
#include "frontend/result_columns.hpp"
#include "frontend/result_row.hpp"

namespace tbres::frontend {

TwoBodyZones::Zone TwoBodyZones::zone_of(const PlanetTable& planets, const Resonance& resonance,
                                         const Orbit& orbit) {
    // The key holds neither the planet table nor its contents, so one TwoBodyZones object must
    // serve a single table.
    const Key key{resonance.p1, resonance.k0, resonance.k1, orbit.e, orbit.inc, orbit.argper};
    {
        const std::lock_guard lock(mutex_);
        if (const auto found = zones_.find(key); found != zones_.end()) {
            return found->second;
        }
    }
    // Computed outside the lock; a zone two threads compute at once has the
    // same bits from both.
    const StrengthInput input{resonance, resonance.location, orbit};
    const double drho = compute_strength(planets, input).drho;
    const LibrationForecast forecast =
        forecast_two_body_libration(planets, input, StrengthGrid{}.samples, neighbour_sigmas);
    const Zone zone{drho, 0.5 * forecast.width};
    const std::lock_guard lock(mutex_);
    // If another thread stored this zone first, emplace() keeps that entry.
    zones_.emplace(key, zone);
    return zone;
}

TwoBodyNeighbour TwoBodyZones::neighbour(const PlanetTable& planets, const StrengthInput& input) {
    const Resonance& row = input.resonance;
    if (is_two_body(row)) {
        return {};
    }
    // For a = 2.6 au the candidates lie between 2.6 / 1.3 = 2 and 2.6 x 1.3 = 3.38 au.
    const TwoBodyBounds bounds{max_p_, max_q_, {row.p1, row.p2}, input.a / neighbour_reach,
                               input.a * neighbour_reach};
    std::optional<Resonance> strongest;
    double strongest_drho = 0.0;
    for (const Resonance& candidate : search_two_body(bounds, planets).resonances) {
        const Zone zone = zone_of(planets, candidate, input.orbit);
        // A NaN half width fails this comparison, so such a candidate is passed over.
        const bool inside = std::fabs(input.a - candidate.location) <= zone.half_width;
        if (inside && (!strongest || zone.drho > strongest_drho)) {
            strongest = candidate;
            strongest_drho = zone.drho;
        }
    }
    if (!strongest) {
        return {};
    }
    return {resonance_label(planets, *strongest), true};
}

std::vector<Column<ResultRow>> neighbour_columns() {
    using Row = ResultRow;
    // value() throws when the row's neighbour was not filled in, so these columns suit only rows
    // that have one.
    return {
        {"two_body", CellKind::text, "",
         [](const Row& r) { return Cell{std::string_view(r.neighbour.value().label)}; }},
        {"inside_two_body", CellKind::flag, "",
         [](const Row& r) { return Cell{r.neighbour.value().inside}; }},
    };
}

}  // namespace tbres::frontend
