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
#include "frontend/particle_computation.hpp"
#include "frontend/strength_computation.hpp"

namespace tbres::cli {

// The name a results file's "# " lines give the program, whichever front
// end ran the computation: the same run gives the same bytes on one
// machine and on a cluster.
inline constexpr std::string_view described_program = "tbres";

// What every subcommand runs with: the program's name for its messages, the
// output lock it shares with the interruption handler, where the strengths
// are computed, and the particles of verifications, the planets and the
// options that chose them (frontend::ChosenSystem).
struct RunContext {
    std::string_view program;
    std::timed_mutex& output_lock;
    frontend::StrengthComputation& computation;
    const PlanetTable& planets;
    std::string_view system_arguments;
    frontend::ParticleComputation& particles;
};

// Writes one line (a line feed added) to standard error under the output
// lock: a warning that goes with the run's output.
void warn(const RunContext& context, const std::string& line);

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
