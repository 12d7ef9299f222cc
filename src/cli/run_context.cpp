#include "cli/run_context.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "cli/usage_error.hpp"
#include "posix/posix_io.hpp"

namespace tbres::cli {

namespace {

std::string who(const RunContext& context, std::string_view subcommand) {
    return std::string(context.program) + " " + std::string(subcommand);
}

}  // namespace

void warn(const RunContext& context, const std::string& line) {
    const std::lock_guard hold(context.output_lock);
    static_cast<void>(write_all(2, line + "\n"));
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
