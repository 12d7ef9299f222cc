#include "cli/commands.hpp"

#include <functional>
#include <optional>
#include <utility>

#include "cli/progress_meter.hpp"
#include "frontend/computed_rows.hpp"
#include "frontend/result_columns.hpp"
#include "frontend/row_completion.hpp"
#include "frontend/run_description.hpp"
#include "frontend/verification_columns.hpp"
#include "frontend/verification_run.hpp"

namespace tbres::cli {

namespace {

template <typename... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
// clang 14 deduces no template arguments of an aggregate without it.
template <typename... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// A run whose rows are its jobs: the output opened (and a continued file
// checked) before anything is searched or computed, then the jobs from the
// first the output lacks.
template <typename Settings>
void run_listed(const BatchRun& run, const Settings& settings, const RunContext& context,
                ResultOutput::Columns columns, const std::function<frontend::JobList()>& jobs_of,
                std::optional<ResultOutput::Completion> complete = std::nullopt) {
    const frontend::RunDescription description = frontend::with_system(
        frontend::describe(described_program, settings), context.system_arguments);
    OpenedOutput opened = open_output(
        context, run.subcommand, run.output,
        ResultOutput::header(run.output.format, columns, description, context.planets),
        ResultOutput::csv_fields(columns));
    const frontend::JobList jobs = jobs_of();
    ResultOutput output(std::move(opened.file), run.output, settings.rows, std::move(columns),
                        description, context.planets, context.output_lock,
                        continuation_of_rows(context, run.subcommand, run.output, opened.state,
                                             frontend::rows_given(jobs.count, settings.rows)),
                        std::move(complete));
    const std::size_t first = output.streams() ? output.first_row() : 0;
    ProgressMeter progress(run.output.progress, jobs.count - first, context.output_lock);
    frontend::compute_rows(
        context.computation, context.planets, settings.computation, jobs, first,
        [&output](frontend::ResultRow row) { output.add(std::move(row)); },
        [&progress] { progress.advance(); });
    progress.finish();
    output.finish();
}

// --forecast and survey --verify: each row written is completed first, on
// the run's particle computation and threads.
std::optional<ResultOutput::Completion> completion_of(const frontend::RowCompletion& completion,
                                                      unsigned threads, const RunContext& context) {
    if (!completion.any()) {
        return std::nullopt;
    }
    return ResultOutput::Completion{
        [completion, threads, &context](std::span<frontend::ResultRow> rows) {
            completion.complete(rows, context.planets, context.particles, threads);
            for (const frontend::ResultRow& row : rows) {
                if (row.nbody && row.nbody->trust != Trust::measured) {
                    warn(context, frontend::trust_warning(
                                      std::string(context.program) + " survey",
                                      frontend::resonance_words(context.planets,
                                                                row.input.resonance),
                                      *row.nbody));
                }
            }
        },
        completion.rows_at_a_time(threads),
        [completion, &context](std::span<const frontend::ResultRow> rows) {
            completion.check(rows, context.planets);
        }};
}

}  // namespace

void run_command(const BatchRun& run, const RunContext& context) {
    const PlanetTable& planets = context.planets;
    std::visit(
        Overloaded{
            [&](const frontend::SurveySettings& s) {
                const frontend::RowCompletion completion = frontend::survey_completion(s);
                run_listed(run, s, context,
                           completion.columns(frontend::result_columns(s.computation, s.rows, planets)),
                           [&] { return frontend::survey_jobs(s, planets); },
                           completion_of(completion, s.computation.threads, context));
            },
            [&](const frontend::StrengthSettings& s) {
                const frontend::RowCompletion completion{s.rows.forecast, std::nullopt};
                run_listed(run, s, context,
                           completion.columns(frontend::result_columns(s.computation, s.rows, planets)),
                           [&] { return frontend::strength_jobs(s); },
                           completion_of(completion, s.computation.threads, context));
            },
            [&](const frontend::MapSettings& s) {
                run_listed(run, s, context, frontend::grid_columns(s.computation, s.rows, planets),
                           [&] { return frontend::map_jobs(s, planets); });
            },
            [&](const frontend::BodiesSettings& s) { run_bodies(s, run.output, context); },
            [&](const frontend::VerifySettings& s) { run_verify(s, run.output, context); }},
        run.settings);
}

}  // namespace tbres::cli
