#include "cli/result_output.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "cli/csv_writer.hpp"
#include "frontend/row_order.hpp"

namespace tbres::cli {

namespace {

bool streams_rows(const frontend::RowChoice& rows) {
    return rows.sort == frontend::SortOrder::search && !rows.top;
}

}  // namespace

ResultOutput::ResultOutput(OutputFile file, const OutputSettings& settings,
                           const frontend::RowChoice& rows, Columns columns,
                           const frontend::RunDescription& run, const PlanetTable& planets,
                           std::timed_mutex& output_lock, std::optional<Continuation> continuation,
                           std::optional<Completion> complete)
    : rows_(rows),
      columns_(std::move(columns)),
      writer_(make_row_writer(settings.format, frontend::heads_of(columns_))),
      stream_(std::move(file), output_lock, writer_->begin(run, planets), std::move(continuation)),
      complete_(std::move(complete)) {}

std::string ResultOutput::header(Format format, const Columns& columns,
                                 const frontend::RunDescription& run, const PlanetTable& planets) {
    return make_row_writer(format, frontend::heads_of(columns))->begin(run, planets);
}

std::vector<RowField> ResultOutput::csv_fields(const Columns& columns) {
    return CsvWriter(frontend::heads_of(columns)).fields();
}

bool ResultOutput::streams() const { return streams_rows(rows_) && !complete_.has_value(); }

std::size_t ResultOutput::first_row() const { return stream_.first_row(); }

void ResultOutput::add(frontend::ResultRow row) {
    if (streams()) {
        put(row);
    } else {
        kept_.push_back(std::move(row));
    }
}

void ResultOutput::finish() {
    frontend::order_rows(kept_, rows_.sort, rows_.top);
    const std::size_t block = complete_ ? std::max<std::size_t>(complete_->rows_at_a_time, 1) : 1;
    const std::size_t first = std::min(first_row(), kept_.size());
    if (complete_ && complete_->check) {
        complete_->check(std::span<const frontend::ResultRow>(kept_).subspan(first));
    }
    for (std::size_t i = first; i < kept_.size(); i += block) {
        const std::span<frontend::ResultRow> rows =
            std::span(kept_).subspan(i, std::min(block, kept_.size() - i));
        if (complete_) {
            complete_->complete(rows);
        }
        for (const frontend::ResultRow& row : rows) {
            put(row);
        }
    }
    stream_.write(writer_->end());
    stream_.close();
}

void ResultOutput::put(const frontend::ResultRow& row) {
    stream_.row(writer_->row(frontend::cells_of(columns_, row)));
}

}  // namespace tbres::cli
