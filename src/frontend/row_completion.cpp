#include "frontend/row_completion.hpp"

#include <algorithm>

#include "core/processors.hpp"
#include "core/work_pool.hpp"

#include "frontend/centre_forecast.hpp"
#include "frontend/verification_columns.hpp"
#include "frontend/verification_run.hpp"

namespace tbres::frontend {

namespace {

// Each row's forecast, the rows taken in turn by `threads` threads.
void forecast_rows(std::span<ResultRow> rows, const PlanetTable& planets, unsigned threads) {
    WorkPool pool(static_cast<unsigned>(
        std::min<std::size_t>(capped_thread_count(threads), rows.size())));
    pool.run(rows.size(), [&](std::size_t r) {
        rows[r].forecast = centre_forecast(planets, rows[r].input);
    });
}

}  // namespace

void RowCompletion::complete(std::span<ResultRow> rows, const PlanetTable& planets,
                             ParticleComputation& particles, unsigned threads) const {
    if (forecast) {
        forecast_rows(rows, planets, threads);
    }
    if (verify) {
        for (ResultRow& row : rows) {
            const VerificationSettings verification =
                verification_settings(planets, row.input.resonance, row.input.orbit, *verify);
            row.nbody = verify_resonance(particles, planets, verification, threads);
        }
    }
}

std::size_t RowCompletion::rows_at_a_time(unsigned threads) const {
    return verify ? 1 : 4 * std::size_t{capped_thread_count(threads)};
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
