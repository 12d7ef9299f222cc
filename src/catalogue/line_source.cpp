#include "catalogue/line_source.hpp"

#include <cstring>

namespace tbres::catalogue {

// Room for a block after any unread line of up to a block's length, so that
// the buffer only grows for longer lines.
LineSource::LineSource(std::istream& in) : in_(in), buffer_(2 * block_size) {}

// Moves the unread characters to the front and reads one more block after
// them, growing the buffer only while a single line does not fit. Returns
// false when nothing more was read.
bool LineSource::fill() {
    if (exhausted_) {
        return false;
    }
    const std::size_t unread = end_ - begin_;
    std::memmove(buffer_.data(), buffer_.data() + begin_, unread);
    begin_ = 0;
    end_ = unread;
    if (buffer_.size() - end_ < block_size) {
        buffer_.resize(end_ + block_size);
    }
    in_.read(buffer_.data() + end_, static_cast<std::streamsize>(block_size));
    const auto count = static_cast<std::size_t>(in_.gcount());
    end_ += count;
    if (count < block_size) {
        exhausted_ = true;
    }
    return count > 0;
}

LineSource::Result LineSource::next(std::string_view& line) {
    if (finished_) {
        return Result::end;
    }
    // Characters from begin_ up to `searched` are known to hold no '\n'.
    std::size_t searched = begin_;
    for (;;) {
        const auto* newline = static_cast<const char*>(
            std::memchr(buffer_.data() + searched, '\n', end_ - searched));
        if (newline != nullptr) {
            const auto stop = static_cast<std::size_t>(newline - buffer_.data());
            return deliver(stop, stop + 1, line);
        }
        // One character more than the longest line may be its '\r'.
        if (end_ - begin_ > max_line_length + 1) {
            ++line_number_;
            finished_ = true;
            return Result::too_long;
        }
        const std::size_t scanned = end_ - begin_;
        if (!fill()) {
            break;
        }
        searched = begin_ + scanned;
    }
    finished_ = true;
    if (in_.bad()) {
        ++line_number_;
        return Result::read_error;
    }
    if (begin_ == end_) {
        return Result::end;
    }
    return deliver(end_, end_, line);  // the last line has no '\n'
}

LineSource::Result LineSource::deliver(std::size_t stop, std::size_t resume,
                                       std::string_view& line) {
    ++line_number_;
    std::size_t length = stop - begin_;
    if (length > 0 && buffer_[begin_ + length - 1] == '\r') {
        --length;
    }
    if (length > max_line_length) {
        finished_ = true;
        return Result::too_long;
    }
    line = std::string_view(buffer_.data() + begin_, length);
    begin_ = resume;
    return Result::line;
}

}  // namespace tbres::catalogue
