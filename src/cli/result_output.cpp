#include "cli/result_output.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "cli/csv_writer.hpp"
#include "cli/usage_error.hpp"

namespace tbres::cli {

namespace {

bool streams_rows(const OutputSettings& settings) {
    return settings.sort == SortOrder::search && !settings.top;
}

// The groups of the order of strength: the rows whose grid resolves the
// orbit's close approaches, then those whose grid does not (their strength
// can be wrong by orders of magnitude: an orbit crossing a planet's gives
// 1e23), then the rows whose strength is NaN.
int strength_group(const ResultRow& row) {
    if (std::isnan(row.strength.drho)) {
        return 2;
    }
    return row.assessment.reliable ? 0 : 1;
}

// Strongest first within each group.
bool stronger(const ResultRow& x, const ResultRow& y) {
    const int x_group = strength_group(x);
    const int y_group = strength_group(y);
    if (x_group != y_group) {
        return x_group < y_group;
    }
    return x_group != 2 && x.strength.drho > y.strength.drho;
}

void keep_strongest(std::vector<ResultRow>& rows, std::int64_t count) {
    if (rows.size() > static_cast<std::size_t>(count)) {
        std::stable_sort(rows.begin(), rows.end(), stronger);
        rows.resize(static_cast<std::size_t>(count));
        std::sort(rows.begin(), rows.end(),
                  [](const ResultRow& x, const ResultRow& y) { return x.n < y.n; });
    }
}

void sort_rows(std::vector<ResultRow>& rows, SortOrder sort) {
    if (sort == SortOrder::strength) {
        std::stable_sort(rows.begin(), rows.end(), stronger);
    } else if (sort == SortOrder::location) {
        std::stable_sort(rows.begin(), rows.end(), [](const ResultRow& x, const ResultRow& y) {
            return x.input.a < y.input.a;
        });
    }
}

}  // namespace

ResultOutput::ResultOutput(OutputFile file, const OutputSettings& settings,
                           const RunDescription& run, const PlanetTable& planets,
                           std::timed_mutex& output_lock, const ExtraColumns& extra,
                           std::optional<Continuation> continuation)
    : settings_(settings),
      output_lock_(output_lock),
      file_(std::move(file)),
      writer_(make_row_writer(settings, extra)),
      continuation_(std::move(continuation)) {
    const std::string text = writer_->begin(run, planets);
    if (!continuation_) {
        write(text);
    } else if (continuation_->rechecked == 0) {
        file_.continue_after(continuation_->length);
    }
}

std::string ResultOutput::header(const OutputSettings& settings, const RunDescription& run,
                                 const PlanetTable& planets, const ExtraColumns& extra) {
    return make_row_writer(settings, extra)->begin(run, planets);
}

std::vector<RowField> ResultOutput::csv_fields(const OutputSettings& settings,
                                               const ExtraColumns& extra) {
    return CsvWriter(settings, extra).fields();
}

bool ResultOutput::streams() const { return streams_rows(settings_); }

std::size_t ResultOutput::first_row() const {
    return continuation_ ? continuation_->rows - continuation_->rechecked : 0;
}

void ResultOutput::add(ResultRow row) {
    if (streams_rows(settings_)) {
        put(writer_->row(row));
    } else {
        kept_.push_back(std::move(row));
    }
}

void order_rows(std::vector<ResultRow>& rows, SortOrder sort, std::optional<std::int64_t> top) {
    if (top) {
        keep_strongest(rows, *top);
    }
    sort_rows(rows, sort);
}

void ResultOutput::finish() {
    order_rows(kept_, settings_.sort, settings_.top);
    for (std::size_t i = std::min(first_row(), kept_.size()); i < kept_.size(); ++i) {
        put(writer_->row(kept_[i]));
    }
    write(writer_->end());
    const std::lock_guard hold(output_lock_);
    file_.close();
}

// A row: compared with the file's while rows to recheck remain, written
// after them.
void ResultOutput::put(const std::string& text) {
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
