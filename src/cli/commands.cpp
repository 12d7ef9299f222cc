#include "cli/commands.hpp"

#include <functional>
#include <utility>

#include "cli/progress_meter.hpp"
#include "frontend/computed_rows.hpp"
#include "frontend/result_columns.hpp"
#include "frontend/run_description.hpp"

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
                ResultOutput::Columns columns, const std::function<frontend::JobList()>& jobs_of) {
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
                                             frontend::rows_given(jobs.count, settings.rows)));
    const std::size_t first = output.streams() ? output.first_row() : 0;
    ProgressMeter progress(run.output.progress, jobs.count - first, context.output_lock);
    frontend::compute_rows(
        context.computation, context.planets, settings.computation, jobs, first,
        [&output](frontend::ResultRow row) { output.add(std::move(row)); },
        [&progress] { progress.advance(); });
    progress.finish();
    output.finish();
}

}  // namespace

void run_command(const BatchRun& run, const RunContext& context) {
    const PlanetTable& planets = context.planets;
    std::visit(
        Overloaded{
            [&](const frontend::SurveySettings& s) {
                run_listed(run, s, context, frontend::result_columns(s.computation, s.rows),
                           [&] { return frontend::survey_jobs(s, planets); });
            },
            [&](const frontend::StrengthSettings& s) {
                run_listed(run, s, context, frontend::result_columns(s.computation, s.rows),
                           [&] { return frontend::strength_jobs(s); });
            },
            [&](const frontend::MapSettings& s) {
                run_listed(run, s, context, frontend::grid_columns(s.computation, s.rows),
                           [&] { return frontend::map_jobs(s, planets); });
            },
            [&](const frontend::BodiesSettings& s) { run_bodies(s, run.output, context); }},
        run.settings);
}

}  // namespace tbres::cli
