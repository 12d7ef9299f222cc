// tbres verify: the particles of one resonance's grid integrated by the
// front-end layer's particle computation, each part of the grid written as
// it is done, and the summary of all the rows after them.
#include <memory>
#include <utility>
#include <vector>

#include "cli/commands.hpp"
#include "cli/progress_meter.hpp"
#include "cli/row_stream.hpp"
#include "cli/row_writer.hpp"
#include "cli/csv_writer.hpp"
#include "cli/particle_rows_text.hpp"
#include "cli/results_file_state.hpp"
#include "frontend/run_description.hpp"
#include "frontend/verification_columns.hpp"
#include "frontend/verification_run.hpp"

namespace tbres::cli {

namespace {

constexpr std::string_view rows_name = "particles";

std::vector<frontend::ColumnHead> particle_heads() {
    return frontend::heads_of(frontend::particle_columns());
}

}  // namespace

void run_verify(const frontend::VerifySettings& settings, const OutputSettings& output,
                const RunContext& context) {
    const VerificationSettings used = frontend::verification_settings(context.planets, settings);
    const frontend::RunDescription description = frontend::with_system(
        frontend::describe(described_program, settings, used), context.system_arguments);
    const auto& columns = frontend::particle_columns();
    const std::unique_ptr<RowWriter> writer =
        make_row_writer(output.format, particle_heads(), rows_name);
    const std::string header = writer->begin(description, context.planets);
    OpenedOutput opened = open_output(context, "verify", output, header,
                                      CsvWriter(particle_heads()).fields());
    const std::size_t count = frontend::grid_particles(used);
    RowStream stream(std::move(opened.file), context.output_lock, header,
                     continuation_of_rows(context, "verify", output, opened.state, count));
    // The rows a continued file keeps are read back for the summary; the
    // last of them is computed again and compared.
    const std::size_t first = stream.first_row();
    std::vector<VerificationRow> rows;
    if (first > 0) {
        rows = particle_rows_of(rows_text(*output.path, *opened.state, 0, first));
    }
    ProgressMeter progress(output.progress, count - first, context.output_lock, "particles");
    context.particles.verify(
        context.planets, used, settings.computation.threads, first,
        [&](std::span<const VerificationRow> part) {
            for (const VerificationRow& row : part) {
                stream.row(writer->row(frontend::cells_of(columns, row)));
                rows.push_back(row);
                progress.advance();
            }
        },
        {});
    progress.finish();
    // A two-body resonance's librations may fall into islands (the 1:1's).
    const auto& summary_columns = frontend::summary_columns(settings.resonance.k2 == 0);
    stream.write(writer->summary(frontend::heads_of(summary_columns),
                                 frontend::cells_of(summary_columns, summarise(rows))));
    stream.write(writer->end());
    stream.close();
}

}  // namespace tbres::cli
