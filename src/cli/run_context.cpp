#include "cli/run_context.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "cli/progress_meter.hpp"

namespace tbres::cli {

namespace {

// The grid of --convergence: twice the samples, the same rho samples.
StrengthGrid doubled(const StrengthGrid& grid) {
    return StrengthGrid{2 * grid.samples, grid.sigma_samples};
}

// Every job on the settings' grid, delivered as it comes.
void compute_on_one_grid(const RunContext& context, const PlanetTable& planets,
                         const OutputSettings& settings, std::size_t count,
                         const StrengthEngine::InputOf& input_of, const DeliverJob& deliver,
                         ProgressMeter& progress) {
    context.computation.compute(
        planets, settings.grid, settings.threads, count, input_of,
        [&](std::size_t job, const StrengthInput& input, const Strength& strength) {
            deliver(job, ComputedJob{strength,
                                     assess_strength(planets, input, strength, settings.grid),
                                     std::nullopt});
            progress.advance();
        },
        {});
}

// Every job on both grids, a block at a time.
void compute_on_both_grids(const RunContext& context, const PlanetTable& planets,
                           const OutputSettings& settings, std::size_t count,
                           const StrengthEngine::InputOf& input_of, const DeliverJob& deliver,
                           ProgressMeter& progress) {
    for (std::size_t first = 0; first < count; first += convergence_block) {
        std::vector<StrengthInput> block;
        for (std::size_t job = first; job < std::min(count, first + convergence_block); ++job) {
            block.push_back(input_of(job));
        }
        std::vector<Strength> strengths;
        std::vector<double> drho_2n;
        const auto block_input = [&block](std::size_t j) { return block[j]; };
        context.computation.compute(
            planets, settings.grid, settings.threads, block.size(), block_input,
            [&](std::size_t, const StrengthInput&, const Strength& strength) {
                strengths.push_back(strength);
            },
            {});
        context.computation.compute(
            planets, doubled(settings.grid), settings.threads, block.size(), block_input,
            [&](std::size_t, const StrengthInput&, const Strength& strength) {
                drho_2n.push_back(strength.drho);
            },
            {});
        for (std::size_t j = 0; j < block.size(); ++j) {
            deliver(first + j,
                    ComputedJob{strengths[j],
                                assess_strength(planets, block[j], strengths[j], settings.grid),
                                drho_2n[j]});
            progress.advance();
        }
    }
}

}  // namespace

void compute_jobs(const RunContext& context, const PlanetTable& planets,
                  const OutputSettings& settings, std::size_t count,
                  const StrengthEngine::InputOf& input_of, const DeliverJob& deliver) {
    ProgressMeter progress(settings.progress, count, context.output_lock);
    if (settings.convergence) {
        compute_on_both_grids(context, planets, settings, count, input_of, deliver, progress);
    } else {
        compute_on_one_grid(context, planets, settings, count, input_of, deliver, progress);
    }
    progress.finish();
}

std::optional<ResultsFileState> resumed_file(const RunContext& context,
                                             std::string_view subcommand,
                                             const OutputSettings& settings,
                                             const std::string& header) {
    if (!settings.resume) {
        return std::nullopt;
    }
    return inspect_results_file(*settings.path, header,
                                std::string(context.program) + " " + std::string(subcommand));
}

}  // namespace tbres::cli
