#include "cli/run_context.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "cli/progress_meter.hpp"
#include "cli/usage_error.hpp"

namespace tbres::cli {

namespace {

std::string who(const RunContext& context, std::string_view subcommand) {
    return std::string(context.program) + " " + std::string(subcommand);
}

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

OpenedOutput open_output(const RunContext& context, std::string_view subcommand,
                         const OutputSettings& settings, const std::string& header,
                         const std::vector<RowField>& fields) {
    if (!settings.path) {
        return OpenedOutput{OutputFile(), std::nullopt};
    }
    if (!settings.resume) {
        return OpenedOutput{OutputFile(*settings.path, settings.force), std::nullopt};
    }
    OutputFile file(*settings.path, OutputFile::Continue{});
    if (!file.is_regular()) {
        throw UsageError(who(context, subcommand) + ": --resume: '" + *settings.path +
                         "' is not a regular file: only a file can be continued");
    }
    auto state = inspect_results_file(*settings.path, header, fields, who(context, subcommand));
    return OpenedOutput{std::move(file), std::move(state)};
}

ResultOutput::Continuation continuation_of(const RunContext& context, std::string_view subcommand,
                                           const OutputSettings& settings,
                                           const ResultsFileState& state, std::size_t kept,
                                           std::size_t rechecked, std::size_t run_rows) {
    const std::string& path = *settings.path;
    const std::string refusal = who(context, subcommand) + ": --resume: '" + path + "'";
    if (state.rows > run_rows) {
        throw UsageError(refusal + " holds " + std::to_string(state.rows) +
                         " rows, more than the " + std::to_string(run_rows) +
                         " of this run: rows were added to it after its run; remove them to "
                         "continue");
    }
    return ResultOutput::Continuation{end_of_rows(path, state, kept),
                                      kept,
                                      rechecked,
                                      rows_text(path, state, kept - rechecked, kept),
                                      state.header_lines + kept - rechecked + 1,
                                      refusal};
}

std::optional<ResultOutput::Continuation> continuation_of_rows(
    const RunContext& context, std::string_view subcommand, const OutputSettings& settings,
    const std::optional<ResultsFileState>& state, std::size_t run_rows) {
    if (!state) {
        return std::nullopt;
    }
    return continuation_of(context, subcommand, settings, *state, state->rows,
                           std::min<std::size_t>(state->rows, 1), run_rows);
}

}  // namespace tbres::cli
