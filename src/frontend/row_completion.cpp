#include "frontend/row_completion.hpp"

#include <algorithm>

#include "core/errors.hpp"
#include "core/processors.hpp"
#include "core/work_pool.hpp"

#include "frontend/centre_forecast.hpp"
#include "frontend/resonance_label.hpp"
#include "frontend/verification_columns.hpp"
#include "frontend/verification_run.hpp"

namespace tbres::frontend {

namespace {

// `work` on each row, the rows taken in turn by `threads` threads.
template <typename Work>
void each_row(std::span<ResultRow> rows, unsigned threads, const Work& work) {
    WorkPool pool(static_cast<unsigned>(
        std::min<std::size_t>(capped_thread_count(threads), rows.size())));
    pool.run(rows.size(), [&](std::size_t r) { work(rows[r]); });
}

}  // namespace

VerificationPlan RowCompletion::verification(const ResultRow& row,
                                             const PlanetTable& planets) const {
    try {
        return plan_verification(planets, row.input.resonance, row.input.orbit, *verify);
    } catch (const InvalidInput& refusal) {
        const Resonance& r = row.input.resonance;
        const std::string which =
            is_two_body(r) ? resonance_label(planets, r)
                           : std::to_string(r.k0) + "," + std::to_string(r.k1) + "," +
                                 std::to_string(r.k2) + " of planets " + std::to_string(r.p1) +
                                 "," + std::to_string(r.p2);
        throw InvalidInput("--verify: resonance " + std::to_string(row.n) + " (" + which +
                           "): " + refusal.what() +
                           "; leave it out with --a-range, --planets or --pair");
    }
}

void RowCompletion::check(std::span<const ResultRow> rows, const PlanetTable& planets) const {
    if (verify) {
        for (const ResultRow& row : rows) {
            static_cast<void>(verification(row, planets));
        }
    }
}

void RowCompletion::complete(std::span<ResultRow> rows, const PlanetTable& planets,
                             ParticleComputation& particles, unsigned threads) const {
    check(rows, planets);
    if (forecast) {
        each_row(rows, threads,
                 [&](ResultRow& row) { row.forecast = centre_forecast(planets, row.input); });
    }
    if (neighbours) {
        each_row(rows, threads, [&](ResultRow& row) {
            row.neighbour = neighbours->neighbour(planets, row.input);
        });
    }
    if (verify) {
        for (ResultRow& row : rows) {
            row.nbody =
                verify_resonance(particles, planets, verification(row, planets), threads).verdict;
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
    if (neighbours) {
        const auto added = neighbour_columns();
        columns.insert(columns.end(), added.begin(), added.end());
    }
    return columns;
}

RowCompletion survey_completion(const SurveySettings& settings) {
    RowCompletion completion{settings.rows.forecast, settings.verify};
    if (settings.search.kind == ResonanceKind::all) {
        completion.neighbours = std::make_shared<TwoBodyZones>(settings.search.bounds.max_p,
                                                               settings.search.bounds.max_q);
    }
    return completion;
}

}  // namespace tbres::frontend
