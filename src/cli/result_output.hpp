#pragma once

#include <cstdint>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cli/csv_row_shape.hpp"
#include "cli/output_file.hpp"
#include "cli/output_settings.hpp"
#include "cli/row_stream.hpp"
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
// written with the columns of the run, once `complete` (when given) has
// added what only the rows written get (survey --verify's verification);
// such rows are kept to the end too, so that what completes them runs
// after the computation that delivered them, not within it.
// A continued run goes on as RowStream says; streamed rows before
// first_row() are the caller's to leave out; kept rows are compared and
// written from the last ones the file holds.
class ResultOutput {
public:
    using Continuation = RowStream::Continuation;
    using Columns = std::vector<frontend::Column<frontend::ResultRow>>;
    // What completes the rows before they are written, given up to
    // rows_at_a_time of them at once.
    // `check` is given every row to be written before the first is
    // completed, and throws for one that cannot be.
    struct Completion {
        std::function<void(std::span<frontend::ResultRow> rows)> complete;
        std::size_t rows_at_a_time = 1;
        std::function<void(std::span<const frontend::ResultRow> rows)> check = {};
    };

    ResultOutput(OutputFile file, const OutputSettings& settings, const frontend::RowChoice& rows,
                 Columns columns, const frontend::RunDescription& run, const PlanetTable& planets,
                 std::timed_mutex& output_lock,
                 std::optional<Continuation> continuation = std::nullopt,
                 std::optional<Completion> complete = std::nullopt);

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

    frontend::RowChoice rows_;
    Columns columns_;
    std::unique_ptr<RowWriter> writer_;
    RowStream stream_;
    std::optional<Completion> complete_;
    std::vector<frontend::ResultRow> kept_;
};

}  // namespace tbres::cli
