// tbres verify: the particles of one resonance's grid integrated by the
// front-end layer's particle computation, each part of the grid written as
// it is done, and the verdict on all the rows after them. A grid whose span
// may widen is integrated before anything is written, so that the file holds
// the grid the verdict is on: the first grid, or, when its librating
// particles reach its first or last a, the grid widened once (whose middle
// particles are the first grid's, kept; its others stream as they are done).
#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "catalogue/fnv1a.hpp"
#include "cli/commands.hpp"
#include "cli/csv_writer.hpp"
#include "cli/particle_rows_text.hpp"
#include "cli/progress_meter.hpp"
#include "cli/results_file_state.hpp"
#include "cli/row_stream.hpp"
#include "cli/row_writer.hpp"
#include "cli/usage_error.hpp"
#include "core/processors.hpp"
#include "core/value_text.hpp"
#include "frontend/run_description.hpp"
#include "frontend/verification_cost.hpp"
#include "frontend/verification_columns.hpp"
#include "frontend/verification_run.hpp"
#include "posix/posix_io.hpp"

namespace tbres::cli {

namespace {

constexpr std::string_view rows_name = "particles";

// Rows of a continued file, besides its last, that are integrated again:
// chosen from the hash of the kept rows' text, so that which rows a change
// to the file must survive depends on the change itself.
constexpr std::size_t sampled_rows = 3;

std::vector<frontend::ColumnHead> particle_heads() {
    return frontend::heads_of(frontend::particle_columns());
}

std::string row_text(const VerificationRow& row) {
    return CsvWriter(particle_heads()).row(frontend::cells_of(frontend::particle_columns(), row));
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

// Up to sampled_rows distinct rows below `last`, ascending, from the hash.
std::vector<std::size_t> sampled(std::uint64_t hash, std::size_t last) {
    std::vector<std::size_t> chosen;
    for (std::size_t tries = 0; chosen.size() < std::min(sampled_rows, last) && tries < 64;
         ++tries) {
        // splitmix64: every bit of the hash moves every index.
        hash += 0x9e3779b97f4a7c15ULL;
        std::uint64_t z = hash;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        const std::size_t index = static_cast<std::size_t>((z ^ (z >> 31)) % last);
        if (std::find(chosen.begin(), chosen.end(), index) == chosen.end()) {
            chosen.push_back(index);
        }
    }
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

// The rows a continued verification keeps, every one checked before the
// file changes: each must read back as a particle's row written as this
// run writes it, start at its own grid point and hold fields that go
// together (particle_row_fault()), and the sampled ones must come back
// byte for byte when integrated again. `text` holds the kept rows, no more
// than the grid's, the first on the file's line `first_line`. Throws
// UsageError naming the line.
std::vector<VerificationRow> checked_rows(const RunContext& context, const VerificationSettings& used,
                                          unsigned threads, std::string_view text,
                                          std::size_t first_line, const std::string& refusal) {
    const auto refuse = [&](std::size_t index, const std::string& why) {
        throw UsageError(refusal + " line " + std::to_string(first_line + index) + " is not " +
                         why + ": the file was changed after its run; remove that line and the "
                         "lines after it to continue");
    };
    const std::vector<GridPoint> points = verification_grid(context.planets, used).points;
    std::vector<std::string_view> lines;
    std::vector<VerificationRow> rows;
    for (std::string_view rest = text; !rest.empty();) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        const std::size_t index = rows.size();
        const ReadParticleRow read = particle_row_of(line);
        if (!read.row) {
            refuse(index, "a row this run writes (" + read.fault + ")");
        }
        if (row_text(*read.row) != std::string(line) + "\n") {
            refuse(index, "a row as this run writes it");
        }
        if (const auto fault =
                particle_row_fault(*read.row, points[index], index, used, context.planets.count())) {
            refuse(index, "a row this run computes (" + *fault + ")");
        }
        lines.push_back(line);
        rows.push_back(*read.row);
    }
    for (const std::size_t index : sampled(catalogue::fnv1a(text), rows.size() - 1)) {
        context.particles.verify(
            context.planets, used, threads, index, index + 1,
            [&](std::span<const VerificationRow> part) {
                if (row_text(part.front()) != std::string(lines[index]) + "\n") {
                    refuse(index, "the row this run computes there");
                }
            },
            {});
    }
    return rows;
}

// A run estimated above this long is announced, whatever --progress says:
// a grid given by mistake is then seen at once, not when it is found to go
// on for days.
constexpr double announced_seconds = 600.0;

void announce_long_run(const RunContext& context, const VerificationSettings& used,
                       unsigned threads_given) {
    const unsigned threads = capped_thread_count(threads_given);
    const double seconds = frontend::estimated_seconds(used, threads);
    if (!(seconds > announced_seconds)) {
        return;
    }
    const RunPlan plan = plan_run(used.run);
    static_cast<void>(write_all(
        2, std::string(context.program) + " verify: " +
               std::to_string(frontend::grid_particles(used)) + " particles of " +
               std::to_string(plan.steps) + " steps each will take about " +
               frontend::duration_text(seconds) + " on " + std::to_string(threads) +
               " threads (" + shortest_text(frontend::particle_steps_per_second(used.model) / 1e6) +
               " million particle-steps a second a thread); --progress always shows how it goes\n"));
}

}  // namespace

void run_verify(const frontend::VerifySettings& settings, const OutputSettings& output,
                const RunContext& context) {
    frontend::VerificationPlan plan = frontend::plan_verification(context.planets, settings);
    announce_long_run(context, plan.settings, settings.computation.threads);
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
    const VerificationSettings& used = plan.settings;
    const frontend::RunDescription description = frontend::with_system(
        frontend::describe(described_program, settings, plan), context.system_arguments);
    const auto& columns = frontend::particle_columns();
    const std::unique_ptr<RowWriter> writer =
        make_row_writer(output.format, particle_heads(), rows_name);
    const std::string header = writer->begin(description, context.planets);
    OpenedOutput opened = open_output(context, "verify", output, header,
                                      CsvWriter(particle_heads()).fields());
    const std::size_t count = frontend::grid_particles(used);
    auto continuation = continuation_of_rows(context, "verify", output, opened.state, count);
    // The rows a continued file keeps are checked, and read back for the
    // verdict; the last of them is computed again and compared.
    std::vector<VerificationRow> rows;
    if (continuation && continuation->rows > 0) {
        rows = checked_rows(context, used, settings.computation.threads,
                            rows_text(*output.path, *opened.state, 0, continuation->rows),
                            opened.state->header_lines + 1, continuation->refusal);
    }
    RowStream stream(std::move(opened.file), context.output_lock, header, std::move(continuation));
    const std::size_t first = stream.first_row();
    rows.resize(first);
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
                context.planets, used, settings.computation.threads, from, to,
                [&](std::span<const VerificationRow> part) { deliver(part, true); }, {});
        }
    };
    compute(first, std::max(first, known.first));
    deliver(known.rows, false);
    compute(std::max(first, known.end), count);
    progress.finish();
    const frontend::VerificationVerdict verdict = frontend::judge_verification(plan, rows);
    // A two-body resonance's librations may fall into islands (the 1:1's).
    const auto& summary_columns = frontend::summary_columns(settings.resonance.k2 == 0);
    stream.write(writer->summary(frontend::heads_of(summary_columns),
                                 frontend::cells_of(summary_columns, verdict)));
    stream.write(writer->end());
    stream.close();
    if (verdict.trust != Trust::measured) {
        warn(context, frontend::trust_warning(
                          std::string(context.program) + " verify",
                          frontend::resonance_words(context.planets, used.resonance), verdict));
    }
}

}  // namespace tbres::cli
