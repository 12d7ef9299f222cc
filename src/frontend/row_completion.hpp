#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "core/planets.hpp"
#include "frontend/columns.hpp"
#include "frontend/particle_computation.hpp"
#include "frontend/result_row.hpp"
#include "frontend/run_settings.hpp"
#include "frontend/verification_plan.hpp"
#include "frontend/two_body_neighbours.hpp"

namespace tbres::frontend {

// What is added to a row of survey or strength once its strength is known,
// the same on every front end: with forecast, the resonant term's forecast
// of its libration (centre_forecast.hpp); with verify (survey), the summary
// of its resonance's verification, integrated on `particles`.
struct RowCompletion {
    bool forecast = false;
    std::optional<NbodyOptions> verify;
    // With two-body rows beside three-body ones, each row's two-body
    // neighbour (two_body_neighbours.hpp), the zones shared by the rows.
    std::shared_ptr<TwoBodyZones> neighbours = nullptr;

    bool any() const { return forecast || verify.has_value() || neighbours != nullptr; }

    // Throws InvalidInput, naming the row, for the first row whose
    // verification cannot be made (verification_settings()), before any is
    // integrated: a run refuses it before it writes a row.
    void check(std::span<const ResultRow> rows, const PlanetTable& planets) const;

    // Completes the rows (check()ed first): their forecasts and then their
    // neighbours on `threads` threads at once (0: one per processor this
    // process may use, at most threads_per_processor per processor), each
    // row's on one thread, so the bits do not depend on the thread count;
    // then their verifications one after the
    // other, each spread over the particle computation. The first exception
    // of any thread leaves complete() once every thread has stopped.
    void complete(std::span<ResultRow> rows, const PlanetTable& planets,
                  ParticleComputation& particles, unsigned threads) const;

    // How many rows an output that grows as it goes is best given to
    // complete at a time: four for each thread for forecasts alone, one
    // with verify (a verification keeps every thread busy by itself).
    std::size_t rows_at_a_time(unsigned threads) const;

    // The columns it adds after `columns`: the forecast's, the
    // verification's, then the neighbour's.
    std::vector<Column<ResultRow>> columns(std::vector<Column<ResultRow>> columns) const;

private:
    VerificationPlan verification(const ResultRow& row, const PlanetTable& planets) const;
};

// The completion of a survey's rows: its forecast, its verification and,
// with kind all, the rows' two-body neighbours within its max p and max q.
RowCompletion survey_completion(const SurveySettings& settings);

}  // namespace tbres::frontend
