// tbres verify: the particles of one resonance's grid integrated by the
// front-end layer's particle computation, each part of the grid written as
// it is done, and the verdict on all the rows after them. A grid whose span
// may widen is integrated before anything is written, so that the file holds
// the grid the verdict is on: the first grid, or, when its librating
// particles reach its first or last a, the grid widened once (whose middle
// particles are the first grid's, kept; its others stream as they are done).
#include <fstream>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "cli/commands.hpp"
#include "cli/csv_writer.hpp"
#include "cli/particle_rows_text.hpp"
#include "cli/progress_meter.hpp"
#include "cli/results_file_state.hpp"
#include "cli/row_stream.hpp"
#include "cli/row_writer.hpp"
#include "core/value_text.hpp"
#include "frontend/run_description.hpp"
#include "frontend/verification_columns.hpp"
#include "frontend/verification_run.hpp"

namespace tbres::cli {

namespace {

constexpr std::string_view rows_name = "particles";

std::vector<frontend::ColumnHead> particle_heads() {
    return frontend::heads_of(frontend::particle_columns());
}

std::string header_of(const frontend::VerifySettings& settings, const frontend::VerificationPlan& plan,
                      const OutputSettings& output, const RunContext& context) {
    const frontend::RunDescription description = frontend::with_system(
        frontend::describe(described_program, settings, plan), context.system_arguments);
    return make_row_writer(output.format, particle_heads(), rows_name)
        ->begin(description, context.planets);
}

// The file a run continues: its bytes, or "" where there is none.
std::string continued_text(const OutputSettings& output) {
    if (!output.resume || !output.path) {
        return "";
    }
    std::ifstream file(*output.path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The rows known before the output opens: those of [first, end) of the
// plan's grid, computed for the verdict that chose the plan.
struct KnownRows {
    std::size_t first = 0;
    std::size_t end = 0;
    std::vector<VerificationRow> rows;
};

// The first grid integrated, and widened once when its librators reach its
// edge; the plan the output is to hold and the rows already known of it.
KnownRows settle_span(frontend::VerificationPlan& plan, const frontend::VerifySettings& settings,
                      const OutputSettings& output, const RunContext& context) {
    KnownRows known;
    ProgressMeter progress(output.progress, frontend::grid_particles(plan.settings),
                           context.output_lock, "particles");
    context.particles.verify(
        context.planets, plan.settings, settings.computation.threads, 0,
        frontend::grid_particles(plan.settings),
        [&](std::span<const VerificationRow> part) {
            known.rows.insert(known.rows.end(), part.begin(), part.end());
            for (std::size_t i = 0; i < part.size(); ++i) {
                progress.advance();
            }
        },
        {});
    progress.finish();
    const frontend::VerificationVerdict first = frontend::judge_verification(plan, known.rows);
    known.end = known.rows.size();
    if (frontend::should_widen(plan, first)) {
        const frontend::VerificationPlan wide = frontend::widened(plan);
        const frontend::WidenedGrid middle = frontend::widened_grid(plan, wide);
        warn(context, std::string(context.program) + " verify: " +
                          librators_at_edge(first.edge) +
                          " at the grid's first or last a: the span is widened once, to " +
                          shortest_text(wide.settings.a_span) + " au");
        known.first = middle.old_first;
        known.end = middle.old_end;
        plan = wide;
    }
    return known;
}

}  // namespace

void run_verify(const frontend::VerifySettings& settings, const OutputSettings& output,
                const RunContext& context) {
    frontend::VerificationPlan plan = frontend::plan_verification(context.planets, settings);
    KnownRows known;
    if (frontend::can_widen(plan)) {
        const std::string continued = continued_text(output);
        const frontend::VerificationPlan wide = frontend::widened(plan);
        if (!continued.empty() &&
            continued.starts_with(header_of(settings, wide, output, context))) {
            plan = wide;  // a widened run's file goes on widened
        } else if (continued.empty()) {
            known = settle_span(plan, settings, output, context);
        }
    }
    const auto& columns = frontend::particle_columns();
    const std::unique_ptr<RowWriter> writer =
        make_row_writer(output.format, particle_heads(), rows_name);
    const frontend::RunDescription description = frontend::with_system(
        frontend::describe(described_program, settings, plan), context.system_arguments);
    const std::string header = writer->begin(description, context.planets);
    OpenedOutput opened = open_output(context, "verify", output, header,
                                      CsvWriter(particle_heads()).fields());
    const std::size_t count = frontend::grid_particles(plan.settings);
    RowStream stream(std::move(opened.file), context.output_lock, header,
                     continuation_of_rows(context, "verify", output, opened.state, count));
    // The rows a continued file keeps are read back for the verdict; the
    // last of them is computed again and compared.
    const std::size_t first = stream.first_row();
    std::vector<VerificationRow> rows;
    if (first > 0) {
        rows = particle_rows_of(rows_text(*output.path, *opened.state, 0, first));
    }
    ProgressMeter progress(output.progress, count - first - (known.end - known.first),
                           context.output_lock, "particles");
    const auto deliver = [&](std::span<const VerificationRow> part, bool computed) {
        for (const VerificationRow& row : part) {
            stream.row(writer->row(frontend::cells_of(columns, row)));
            rows.push_back(row);
            if (computed) {
                progress.advance();
            }
        }
    };
    const auto compute = [&](std::size_t from, std::size_t to) {
        if (from < to) {
            context.particles.verify(
                context.planets, plan.settings, settings.computation.threads, from, to,
                [&](std::span<const VerificationRow> part) { deliver(part, true); }, {});
        }
    };
    compute(first, std::max(first, known.first));
    deliver(known.rows, false);
    compute(std::max(first, known.end), count);
    progress.finish();
    const frontend::VerificationVerdict verdict = frontend::judge_verification(plan, rows);
    const auto& summary_columns = frontend::summary_columns();
    stream.write(writer->summary(frontend::heads_of(summary_columns),
                                 frontend::cells_of(summary_columns, verdict)));
    stream.write(writer->end());
    stream.close();
    if (verdict.trust != Trust::measured) {
        warn(context, frontend::trust_warning(std::string(context.program) + " verify",
                                              frontend::resonance_words(plan.settings.resonance),
                                              verdict));
    }
}

}  // namespace tbres::cli
