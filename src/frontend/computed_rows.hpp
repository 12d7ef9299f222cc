#pragma once

#include <cstddef>
#include <functional>
#include <optional>

#include "core/planets.hpp"
#include "core/strength.hpp"
#include "core/strength_assessment.hpp"
#include "core/strength_engine.hpp"
#include "frontend/result_row.hpp"
#include "frontend/run_settings.hpp"
#include "frontend/strength_computation.hpp"

namespace tbres::frontend {

// A computed job as its row takes it: the strength on the run's grid, its
// assessment, and with convergence drho on the grid of twice the samples.
struct ComputedJob {
    Strength strength;
    StrengthAssessment assessment;
    std::optional<double> drho_2n;
};

using DeliverJob = std::function<void(std::size_t job, const ComputedJob& computed)>;

// Called once for every job delivered (a progress line counts them).
using JobDone = std::function<void()>;

// Computes jobs 0 .. count - 1 on `computation` as `how` says, delivering
// each in job order; input_of is called once a job, in job order. With
// convergence the jobs go in blocks of convergence_block, each computed on
// both grids before its rows are delivered.
void compute_jobs(StrengthComputation& computation, const PlanetTable& planets,
                  const Computation& how, std::size_t count,
                  const StrengthEngine::InputOf& input_of, const DeliverJob& deliver,
                  const JobDone& done = {});

inline constexpr std::size_t convergence_block = 64;

// One row of a run before it is computed: its number n and its input.
struct Job {
    std::size_t n;
    StrengthInput input;
};

// The rows of a run whose rows are its jobs, one strength each, in order:
// `count` of them, job j being at(j).
struct JobList {
    std::size_t count = 0;
    std::function<Job(std::size_t job)> at;
};

// The rows of the jobs from `first` on, computed and handed to `row` in
// job order.
void compute_rows(StrengthComputation& computation, const PlanetTable& planets,
                  const Computation& how, const JobList& jobs, std::size_t first,
                  const std::function<void(ResultRow)>& row, const JobDone& done = {});

// The jobs of a survey: every resonance of the search, at its location, at
// the settings' orbit, in the search order. `poll` is called now and then
// during the search (see search_resonances()).
JobList survey_jobs(const SurveySettings& settings, const PlanetTable& planets,
                    const std::function<void()>& poll = {});

// The one job of a strength: the resonance at its location or at the a
// given.
JobList strength_jobs(const StrengthSettings& settings);

// The jobs of a map: job j is resonance j mod R at grid point j / R (R
// resonances mapped); the points run with e slowest and argper fastest. n is
// the resonance's number among those mapped.
JobList map_jobs(const MapSettings& settings, const PlanetTable& planets,
                 const std::function<void()>& poll = {});

}  // namespace tbres::frontend
