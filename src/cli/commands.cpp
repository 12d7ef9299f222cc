#include "cli/commands.hpp"

#include <functional>
#include <utility>

#include "cli/progress_meter.hpp"
#include "frontend/computed_rows.hpp"
#include "frontend/result_columns.hpp"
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
                ResultOutput::Completion complete = {}) {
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

// survey --verify: each row written is verified first, on the run's
// particle computation and threads.
ResultOutput::Completion verification_of(const frontend::SurveySettings& settings,
                                         const RunContext& context) {
    if (!settings.verify) {
        return {};
    }
    return [&settings, &context](frontend::ResultRow& row) {
        const VerificationSettings verification = frontend::verification_settings(
            context.planets, row.input.resonance, row.input.orbit, *settings.verify);
        row.nbody = frontend::verify_resonance(context.particles, context.planets, verification,
                                               settings.computation.threads);
    };
}

ResultOutput::Columns survey_columns(const frontend::SurveySettings& settings) {
    ResultOutput::Columns columns = frontend::result_columns(settings.computation, settings.rows);
    if (settings.verify) {
        const ResultOutput::Columns nbody = frontend::nbody_columns();
        columns.insert(columns.end(), nbody.begin(), nbody.end());
    }
    return columns;
}

}  // namespace

void run_command(const BatchRun& run, const RunContext& context) {
    const PlanetTable& planets = context.planets;
    std::visit(
        Overloaded{
            [&](const frontend::SurveySettings& s) {
                run_listed(run, s, context, survey_columns(s),
                           [&] { return frontend::survey_jobs(s, planets); },
                           verification_of(s, context));
            },
            [&](const frontend::StrengthSettings& s) {
                run_listed(run, s, context, frontend::result_columns(s.computation, s.rows),
                           [&] { return frontend::strength_jobs(s); });
            },
            [&](const frontend::MapSettings& s) {
                run_listed(run, s, context, frontend::grid_columns(s.computation, s.rows),
                           [&] { return frontend::map_jobs(s, planets); });
            },
            [&](const frontend::BodiesSettings& s) { run_bodies(s, run.output, context); },
            [&](const frontend::VerifySettings& s) { run_verify(s, run.output, context); }},
        run.settings);
}

}  // namespace tbres::cli
