#include "cli/result_output.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "cli/csv_writer.hpp"
#include "cli/usage_error.hpp"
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
                           std::timed_mutex& output_lock, std::optional<Continuation> continuation)
    : rows_(rows),
      columns_(std::move(columns)),
      output_lock_(output_lock),
      file_(std::move(file)),
      writer_(make_row_writer(settings.format, frontend::heads_of(columns_))),
      continuation_(std::move(continuation)) {
    const std::string text = writer_->begin(run, planets);
    if (!continuation_) {
        write(text);
    } else if (continuation_->rechecked == 0) {
        file_.continue_after(continuation_->length);
    }
}

std::string ResultOutput::header(Format format, const Columns& columns,
                                 const frontend::RunDescription& run, const PlanetTable& planets) {
    return make_row_writer(format, frontend::heads_of(columns))->begin(run, planets);
}

std::vector<RowField> ResultOutput::csv_fields(const Columns& columns) {
    return CsvWriter(frontend::heads_of(columns)).fields();
}

bool ResultOutput::streams() const { return streams_rows(rows_); }

std::size_t ResultOutput::first_row() const {
    return continuation_ ? continuation_->rows - continuation_->rechecked : 0;
}

void ResultOutput::add(frontend::ResultRow row) {
    if (streams_rows(rows_)) {
        put(row);
    } else {
        kept_.push_back(std::move(row));
    }
}

void ResultOutput::finish() {
    frontend::order_rows(kept_, rows_.sort, rows_.top);
    for (std::size_t i = std::min(first_row(), kept_.size()); i < kept_.size(); ++i) {
        put(kept_[i]);
    }
    write(writer_->end());
    const std::lock_guard hold(output_lock_);
    file_.close();
}

// A row: compared with the file's while rows to recheck remain, written
// after them.
void ResultOutput::put(const frontend::ResultRow& row) {
    const std::string text = writer_->row(frontend::cells_of(columns_, row));
    if (!continuation_ || compared_ == continuation_->rechecked_text.size()) {
        write(text);
        return;
    }
    if (continuation_->rechecked_text.compare(compared_, text.size(), text) != 0) {
        throw UsageError(continuation_->refusal + " line " +
                         std::to_string(continuation_->rechecked_line + compared_rows_) +
                         " is not the row this run computes there: the file was changed after "
                         "its run (its last row cut and ended, or rows added); remove that line "
                         "and the lines after it to continue");
    }
    compared_ += text.size();
    ++compared_rows_;
    if (compared_ == continuation_->rechecked_text.size()) {
        const std::lock_guard hold(output_lock_);
        file_.continue_after(continuation_->length);
    }
}

void ResultOutput::write(const std::string& text) {
    if (text.empty()) {
        return;
    }
    const std::lock_guard hold(output_lock_);
    file_.write(text);
}

}  // namespace tbres::cli
