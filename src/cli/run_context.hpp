#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/result_output.hpp"
#include "cli/results_file_state.hpp"
#include "cli/run_description.hpp"
#include "cli/run_settings.hpp"
#include "cli/strength_computation.hpp"
#include "core/planets.hpp"

namespace tbres::cli {

// The name a results file's "# " lines give the program, whichever front
// end ran the computation: the same run gives the same bytes on one
// machine and on a cluster.
inline constexpr std::string_view described_program = "tbres";

// What every subcommand runs with: the program's name for its messages, the
// output lock it shares with the interruption handler, and where the
// strengths are computed.
struct RunContext {
    std::string_view program;
    std::timed_mutex& output_lock;
    StrengthComputation& computation;
};

// A computed job as its row takes it: the strength on the settings' grid,
// its assessment, and with --convergence drho on the grid of twice the
// samples.
struct ComputedJob {
    Strength strength;
    StrengthAssessment assessment;
    std::optional<double> drho_2n;
};

using DeliverJob = std::function<void(std::size_t job, const ComputedJob& computed)>;

// Computes jobs 0 .. count - 1 on the context's computation, on the
// settings' grid, with the progress line that the settings ask for,
// delivering each in job order; input_of is called once a job, in job order.
// With --convergence the jobs go in blocks of convergence_block, each
// computed on both grids before its rows are delivered.
void compute_jobs(const RunContext& context, const PlanetTable& planets,
                  const OutputSettings& settings, std::size_t count,
                  const StrengthEngine::InputOf& input_of, const DeliverJob& deliver);

inline constexpr std::size_t convergence_block = 64;

// The output of a run, open: standard output, a new file, or with --resume
// the file of the interrupted run, locked before it is read and checked
// against the header and row fields of this run (its state; none when it is
// to be started). `subcommand` names the run in messages ("survey").
struct OpenedOutput {
    OutputFile file;
    std::optional<ResultsFileState> state;
};
OpenedOutput open_output(const RunContext& context, std::string_view subcommand,
                         const OutputSettings& settings, const std::string& header,
                         const std::vector<RowField>& fields);

// How a checked file goes on: it keeps its first `kept` rows, of which the
// last `rechecked` are computed again and compared. Throws UsageError, the
// file left as it was, when the file holds more rows than `run_rows`, all
// the rows of this run.
ResultOutput::Continuation continuation_of(const RunContext& context, std::string_view subcommand,
                                           const OutputSettings& settings,
                                           const ResultsFileState& state, std::size_t kept,
                                           std::size_t rechecked, std::size_t run_rows);

// The continuation, when the file was checked, that keeps every whole row
// of the file and computes its last row again: the rows of survey and map,
// which are whole from the first to the last.
std::optional<ResultOutput::Continuation> continuation_of_rows(
    const RunContext& context, std::string_view subcommand, const OutputSettings& settings,
    const std::optional<ResultsFileState>& state, std::size_t run_rows);

}  // namespace tbres::cli
