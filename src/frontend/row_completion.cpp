#include "frontend/row_completion.hpp"

#include "frontend/centre_forecast.hpp"
#include "frontend/verification_columns.hpp"
#include "frontend/verification_run.hpp"

namespace tbres::frontend {

void RowCompletion::complete(ResultRow& row, const PlanetTable& planets,
                             ParticleComputation& particles, unsigned threads) const {
    if (forecast) {
        row.forecast = centre_forecast(planets, row.input);
    }
    if (verify) {
        const VerificationSettings verification =
            verification_settings(planets, row.input.resonance, row.input.orbit, *verify);
        row.nbody = verify_resonance(particles, planets, verification, threads);
    }
}

std::vector<Column<ResultRow>> RowCompletion::columns(
    std::vector<Column<ResultRow>> columns) const {
    if (forecast) {
        const auto added = forecast_columns();
        columns.insert(columns.end(), added.begin(), added.end());
    }
    if (verify) {
        const auto added = nbody_columns();
        columns.insert(columns.end(), added.begin(), added.end());
    }
    return columns;
}

}  // namespace tbres::frontend
