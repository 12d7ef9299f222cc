#include "cli/row_stream.hpp"

#include <utility>

#include "cli/usage_error.hpp"

namespace tbres::cli {

RowStream::RowStream(OutputFile file, std::timed_mutex& output_lock, const std::string& header,
                     std::optional<Continuation> continuation)
    : output_lock_(output_lock), file_(std::move(file)), continuation_(std::move(continuation)) {
    if (!continuation_) {
        write(header);
    } else if (continuation_->rechecked == 0) {
        file_.continue_after(continuation_->length);
    }
}

std::size_t RowStream::first_row() const {
    return continuation_ ? continuation_->rows - continuation_->rechecked : 0;
}

void RowStream::row(const std::string& text) {
    if (!continuation_ || compared_ == continuation_->rechecked_text.size()) {
        write(text);
        file_.keep();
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

void RowStream::write(const std::string& text) {
    if (text.empty()) {
        return;
    }
    const std::lock_guard hold(output_lock_);
    file_.write(text);
}

void RowStream::close() {
    const std::lock_guard hold(output_lock_);
    file_.close();
}

}  // namespace tbres::cli
