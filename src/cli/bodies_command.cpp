// tbres bodies: the front-end layer's bodies run (frontend/bodies_run.hpp)
// with its rows written to the output, a continued run going on at the
// body its file stops in, and the bodies skipped counted on standard error.
#include <utility>

#include "cli/angles_file.hpp"
#include "cli/commands.hpp"
#include "cli/message_text.hpp"
#include "cli/progress_meter.hpp"
#include "cli/usage_error.hpp"
#include "core/errors.hpp"
#include "frontend/bodies_run.hpp"
#include "frontend/catalogue_file.hpp"
#include "frontend/result_columns.hpp"
#include "frontend/run_description.hpp"
#include "posix/posix_io.hpp"

namespace tbres::cli {

namespace {

// The most skipped bodies named on standard error; the output names them all.
constexpr std::size_t skipped_named_limit = 10;

std::string who(const RunContext& context) { return std::string(context.program) + " bodies"; }

void report_skipped(const RunContext& context, const catalogue::CatalogueFacts& facts) {
    if (facts.skipped.empty()) {
        return;
    }
    std::string text = std::string(context.program) + " bodies: " +
                       std::to_string(facts.skipped.size()) + " of " +
                       std::to_string(facts.bodies) +
                       " bodies skipped, outside the method's domain (all named in the output's "
                       "# lines):";
    for (std::size_t i = 0; i < facts.skipped.size() && i < skipped_named_limit; ++i) {
        const catalogue::SkippedBody& body = facts.skipped[i];
        text += (i == 0 ? " " : ", ") + body.name + " (line " + std::to_string(body.line) + ", " +
                body.why + ")";
    }
    text = single_line(text) + (facts.skipped.size() > skipped_named_limit ? ", ...\n" : "\n");
    const std::lock_guard hold(context.output_lock);
    static_cast<void>(write_all(2, text));
}

// The catalogue open for its passes; a refusal names the subcommand.
frontend::CatalogueFile opened_catalogue(const std::string& name, const RunContext& context) {
    try {
        return frontend::CatalogueFile(name);
    } catch (const InvalidInput& refusal) {
        throw UsageError(who(context) + ": " + refusal.what());
    }
}

}  // namespace

void run_bodies(const frontend::BodiesSettings& settings, const OutputSettings& output,
                const RunContext& context) {
    const frontend::CatalogueFile catalogue = opened_catalogue(settings.catalogue, context);
    if (output.path && catalogue.is_file(*output.path)) {
        throw UsageError(who(context) + ": --output: '" + *output.path + "' is the catalogue '" +
                         settings.catalogue +
                         "': the results would replace it; choose another file");
    }
    frontend::BodiesRun run(settings, catalogue, context.planets, context.particles);
    const frontend::RunDescription description = frontend::with_system(
        frontend::describe(described_program, settings, run.facts()), context.system_arguments);
    // Each body's rows are ranked and cut by the run; the output streams them.
    frontend::RowChoice streamed{frontend::SortOrder::search, std::nullopt, settings.rows.rho};
    streamed.kinds = settings.rows.kinds;
    streamed.neighbours = settings.rows.neighbours;
    ResultOutput::Columns columns = frontend::body_columns(
        settings.computation, streamed, context.planets, settings.verify.has_value(),
        settings.window_on == frontend::WindowOn::mean);
    OpenedOutput opened =
        open_output(context, "bodies", output,
                    ResultOutput::header(output.format, columns, description, context.planets),
                    ResultOutput::csv_fields(columns));
    const frontend::BodiesStart start = run.start(opened.state ? opened.state->rows : 0);
    std::optional<ResultOutput::Continuation> continuation;
    if (opened.state) {
        continuation = continuation_of(context, "bodies", output, *opened.state, start.rows_kept,
                                       start.rechecked, start.run_rows);
    }
    ResultOutput rows(std::move(opened.file), output, streamed, std::move(columns), description,
                      context.planets, context.output_lock, std::move(continuation));
    // With --verify the integrations take most of the time: the meter
    // counts the bodies judged.
    ProgressMeter progress(output.progress, settings.verify ? start.bodies : start.jobs,
                           context.output_lock, settings.verify ? "bodies" : "resonances");
    std::optional<AnglesFile> angles;
    if (output.angles) {
        angles.emplace(*output.angles, output.force);
    }
    run.compute(
        context.computation, context.particles, start,
        [&](frontend::ResultRow row) {
            if (angles) {
                angles->add(row);
            }
            rows.add(std::move(row));
        },
        [&progress] { progress.advance(); });
    progress.finish();
    rows.finish();
    if (angles) {
        angles->close();
    }
    report_skipped(context, run.facts());
}

}  // namespace tbres::cli
