#pragma once

#include <optional>
#include <vector>

#include "core/planets.hpp"
#include "frontend/columns.hpp"
#include "frontend/particle_computation.hpp"
#include "frontend/result_row.hpp"
#include "frontend/run_settings.hpp"

namespace tbres::frontend {

// What is added to a row of survey or strength once its strength is known,
// the same on every front end: with forecast, the resonant term's forecast
// of its libration (centre_forecast.hpp); with verify (survey), the summary
// of its resonance's verification, integrated on `particles`.
struct RowCompletion {
    bool forecast = false;
    std::optional<NbodyOptions> verify;

    bool any() const { return forecast || verify.has_value(); }
    void complete(ResultRow& row, const PlanetTable& planets, ParticleComputation& particles,
                  unsigned threads) const;
    // The columns it adds after `columns`: the forecast's, then the
    // verification's.
    std::vector<Column<ResultRow>> columns(std::vector<Column<ResultRow>> columns) const;
};

}  // namespace tbres::frontend
