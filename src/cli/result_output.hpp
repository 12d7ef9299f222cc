#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "cli/csv_row_shape.hpp"
#include "cli/output_file.hpp"
#include "cli/output_settings.hpp"
#include "cli/row_writer.hpp"
#include "core/planets.hpp"
#include "frontend/columns.hpp"
#include "frontend/result_row.hpp"
#include "frontend/run_description.hpp"
#include "frontend/run_settings.hpp"

namespace tbres::cli {

// The rows of a run on their way to the output, in the order asked for.
//
// Rows arrive in the search order. Without --sort or --top each is written
// as soon as it arrives, so the output of a long run grows as it goes; with
// them the rows are kept until finish() and then written sorted
// (frontend::order_rows()), cut to the strongest N for --top. Each row is
// written with the columns of the run. Every write happens
// under output_lock, which the interruption handler takes before it ends
// the run.
//
// A continued run's output goes on in the file of the interrupted run, after
// the header and the whole rows it kept. The last of the kept rows are
// computed again and must come back byte for byte before anything in the
// file changes: a file whose last row was cut and given a line end, or that
// rows were added to, is refused (UsageError) and left as it was. Streamed
// rows before first_row() are the caller's to leave out; kept rows are
// compared and written from the last ones the file holds.
class ResultOutput {
public:
    // Where a continued run's output goes on.
    struct Continuation {
        std::int64_t length;          // the bytes kept: the header and `rows` whole rows
        std::size_t rows;             // whole rows kept
        std::size_t rechecked;        // the last of them, computed again
        std::string rechecked_text;   // their text in the file
        std::size_t rechecked_line;   // the file's line of the first of them, from 1
        std::string refusal;          // a refusal's start: "tbres survey: --resume: 'out.csv'"
    };

    using Columns = std::vector<frontend::Column<frontend::ResultRow>>;

    ResultOutput(OutputFile file, const OutputSettings& settings, const frontend::RowChoice& rows,
                 Columns columns, const frontend::RunDescription& run, const PlanetTable& planets,
                 std::timed_mutex& output_lock,
                 std::optional<Continuation> continuation = std::nullopt);

    // The header the output starts with, as it is written to a new file.
    static std::string header(Format format, const Columns& columns,
                              const frontend::RunDescription& run, const PlanetTable& planets);

    // The fields of every csv row.
    static std::vector<RowField> csv_fields(const Columns& columns);

    // Whether rows are written as they arrive (no sorting or cut).
    bool streams() const;

    // The first row, from 0, that a streamed run delivers: the rows before it
    // are in the file of a continued run and are not computed again.
    std::size_t first_row() const;

    void add(frontend::ResultRow row);

    // Writes what was kept, closes the output and the file.
    void finish();

private:
    void put(const frontend::ResultRow& row);
    void write(const std::string& text);

    frontend::RowChoice rows_;
    Columns columns_;
    std::timed_mutex& output_lock_;
    OutputFile file_;
    std::unique_ptr<RowWriter> writer_;
    std::vector<frontend::ResultRow> kept_;
    std::optional<Continuation> continuation_;
    std::size_t compared_ = 0;  // bytes of the rechecked text that came back
    std::size_t compared_rows_ = 0;
};

}  // namespace tbres::cli
