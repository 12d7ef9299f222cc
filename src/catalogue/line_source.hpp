#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string_view>
#include <vector>

namespace tbres::catalogue {

// The lines of a text stream, read block by block into one buffer that is
// reused for the whole stream, so reading costs no allocation per line and
// memory does not grow with the number of lines. A line ends at '\n' or at
// the end of the stream; the '\n' and one '\r' before it are not part of
// the line. A line is at most max_line_length characters (without its
// ending): a longer one is reported rather than buffered.
//   "ab\r\nc"   -> "ab" (line 1), "c" (line 2), end
//   "ab\n\n"    -> "ab" (line 1), "" (line 2), end
//   ""          -> end
class LineSource {
public:
    static constexpr std::size_t max_line_length = std::size_t{1} << 20;
    // The stream is read this many characters at a time.
    static constexpr std::size_t block_size = std::size_t{64} << 10;

    enum class Result { line, end, too_long, read_error };

    explicit LineSource(std::istream& in);

    // Reads the next line into `line`, a view into the buffer that stays
    // valid until the next call. After `end`, `too_long` or `read_error`
    // every later call gives `end`.
    Result next(std::string_view& line);

    // The 1-based number of the line the last call read (or failed on);
    // 0 before the first call.
    std::uint64_t line_number() const noexcept { return line_number_; }

private:
    bool fill();
    // Hands out the characters from begin_ to `stop` as the next line and
    // resumes reading at `resume`.
    Result deliver(std::size_t stop, std::size_t resume, std::string_view& line);

    std::istream& in_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;  // first unread character
    std::size_t end_ = 0;    // one past the last character read
    std::uint64_t line_number_ = 0;
    bool exhausted_ = false;  // the stream has nothing more to give
    bool finished_ = false;   // the last result has been delivered
};

}  // namespace tbres::catalogue
