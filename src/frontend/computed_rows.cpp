/*
 * Turns the settings of a survey, a strength or a map into a numbered list of jobs, and computes
 * such a list into result rows. The job lists make each job on request from its index, so a large
 * map holds its resonances but not its grid points. compute_rows() feeds a list to compute_jobs(),
 * which works on one grid or, for convergence, on two. On either path a job is delivered before it
 * is announced as done.
 */
#include "frontend/computed_rows.hpp"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "core/resonance_search.hpp"

namespace tbres::frontend {

namespace {

// The grid of convergence: twice the samples, the same rho samples.
StrengthGrid doubled(const StrengthGrid& grid) {
    return StrengthGrid{2 * grid.samples, grid.sigma_samples};
}

// `done` is empty by default, and calling an empty std::function would throw.
void announce(const JobDone& done) {
    if (done) {
        done();
    }
}

// Every job on the run's grid, delivered as it comes.
void compute_on_one_grid(StrengthComputation& computation, const PlanetTable& planets,
                         const Computation& how, std::size_t count,
                         const StrengthEngine::InputOf& input_of, const DeliverJob& deliver,
                         const JobDone& done) {
    computation.compute(
        planets, how.grid, how.threads, count, input_of,
        [&](std::size_t job, const StrengthInput& input, const Strength& strength) {
            // The empty last field marks a job that was not computed on the doubled grid.
            deliver(job, ComputedJob{strength, assess_strength(planets, input, strength, how.grid),
                                     std::nullopt});
            announce(done);
        },
        {});
}

// Every job on both grids, a block at a time.
void compute_on_both_grids(StrengthComputation& computation, const PlanetTable& planets,
                           const Computation& how, std::size_t count,
                           const StrengthEngine::InputOf& input_of, const DeliverJob& deliver,
                           const JobDone& done) {
    // Blocks limit how many results are held while both grids are computed, and let rows come out
    // during a long run. With blocks of 64, 150 jobs go as 0-63, 64-127 and 128-149.
    for (std::size_t first = 0; first < count; first += convergence_block) {
        std::vector<StrengthInput> block;
        for (std::size_t job = first; job < std::min(count, first + convergence_block); ++job) {
            // The inputs are kept because both grids need them, while input_of may be asked just
            // once for each job.
            block.push_back(input_of(job));
        }
        std::vector<Strength> strengths;
        std::vector<double> drho_2n;
        const auto block_input = [&block](std::size_t j) { return block[j]; };
        computation.compute(
            planets, how.grid, how.threads, block.size(), block_input,
            [&](std::size_t, const StrengthInput&, const Strength& strength) {
                // Results are matched to inputs by position alone, so this relies on the
                // computation delivering in job order; the job number it passes is ignored.
                strengths.push_back(strength);
            },
            {});
        computation.compute(
            planets, doubled(how.grid), how.threads, block.size(), block_input,
            [&](std::size_t, const StrengthInput&, const Strength& strength) {
                // The second grid gives only its drho; the strength and the assessment delivered
                // below come from the run's own grid.
                drho_2n.push_back(strength.drho);
            },
            {});
        for (std::size_t j = 0; j < block.size(); ++j) {
            // Positions start again at 0 in each block, so `first` is added to give the job's
            // number in the whole run.
            deliver(first + j,
                    ComputedJob{strengths[j],
                                assess_strength(planets, block[j], strengths[j], how.grid),
                                drho_2n[j]});
            announce(done);
        }
    }
}

// The orbit of grid point `point` (e slowest, argper fastest).
Orbit grid_orbit(const MapSettings& settings, std::size_t point) {
    // Peels off the fastest axis first. With 4 argper and 3 inc values, point 17 gives w = 1 and
    // rest = 4, then i = 1 and e = 1.
    const std::size_t w = point % settings.argper.count;
    const std::size_t rest = point / settings.argper.count;
    const std::size_t i = rest % settings.inc.count;
    const std::size_t e = rest / settings.inc.count;
    return Orbit{settings.e.value(e), settings.inc.value(i), settings.argper.value(w)};
}

Resonance located(const OneResonance& one) {
    return Resonance{one.pair.first, one.pair.second, one.k0, one.k1, one.k2, one.location};
}

}  // namespace

void compute_jobs(StrengthComputation& computation, const PlanetTable& planets,
                  const Computation& how, std::size_t count,
                  const StrengthEngine::InputOf& input_of, const DeliverJob& deliver,
                  const JobDone& done) {
    if (how.convergence) {
        compute_on_both_grids(computation, planets, how, count, input_of, deliver, done);
    } else {
        compute_on_one_grid(computation, planets, how, count, input_of, deliver, done);
    }
}

// The computation counts from 0, so both callbacks add `first`: with 100 jobs and first = 40 it
// computes 60, and its job 0 is job 40 of the list. `first` must not exceed jobs.count, as the
// unsigned difference would wrap round.
void compute_rows(StrengthComputation& computation, const PlanetTable& planets,
                  const Computation& how, const JobList& jobs, std::size_t first,
                  const std::function<void(ResultRow)>& row, const JobDone& done) {
    compute_jobs(
        computation, planets, how, jobs.count - first,
        [&](std::size_t job) { return jobs.at(first + job).input; },
        [&](std::size_t job, const ComputedJob& c) {
            // The job is asked for a second time here, to get its n, so at() must give the same
            // job for the same index.
            const Job computed = jobs.at(first + job);
            row(ResultRow{computed.n, computed.input, c.strength, c.assessment, c.drho_2n});
        },
        done);
}

JobList survey_jobs(const SurveySettings& settings, const PlanetTable& planets,
                    const std::function<void()>& poll) {
    // Shared ownership keeps the resonances alive after this function returns, and copies of the
    // JobList share one vector instead of copying it.
    auto found =
        std::make_shared<const std::vector<Resonance>>(searched(settings.search, planets, poll));
    return JobList{found->size(), [found, orbit = settings.orbit](std::size_t job) {
                       const Resonance& resonance = (*found)[job];
                       return Job{job + 1, StrengthInput{resonance, resonance.location, orbit}};
                   }};
}

JobList strength_jobs(const StrengthSettings& settings) {
    const OneResonance& one = settings.resonance;
    const StrengthInput input{located(one), one.a.value_or(one.location), settings.orbit};
    return JobList{1, [input](std::size_t) { return Job{1, input}; }};
}

JobList map_jobs(const MapSettings& settings, const PlanetTable& planets,
                 const std::function<void()>& poll) {
    auto mapped = std::make_shared<std::vector<std::pair<Resonance, double>>>();
    if (const auto& one = settings.resonance) {
        mapped->emplace_back(located(*one), one->a.value_or(one->location));
    } else {
        // Without a single resonance the settings must hold a survey, since it is read here
        // unchecked.
        for (const Resonance& resonance : searched(*settings.survey, planets, poll)) {
            mapped->emplace_back(resonance, resonance.location);
        }
    }
    const std::size_t per_point = mapped->size();
    const std::size_t points = settings.e.count * settings.inc.count * settings.argper.count;
    // With R = 5, job 12 is resonance index 2, so n = 3, at grid point 2. If no resonance is
    // mapped the count is 0, and at() must not be called, as it would divide by zero.
    return JobList{points * per_point, [mapped, settings, per_point](std::size_t job) {
                       const auto& [resonance, a] = (*mapped)[job % per_point];
                       return Job{job % per_point + 1,
                                  StrengthInput{resonance, a, grid_orbit(settings, job / per_point)}};
                   }};
}

}  // namespace tbres::frontend
