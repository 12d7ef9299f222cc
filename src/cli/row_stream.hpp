#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "cli/output_file.hpp"

namespace tbres::cli {

// The texts of a run's output on their way to its file, each written whole
// under output_lock, which the interruption handler takes before it ends
// the run.
//
// A continued run's output goes on in the file of the interrupted run, after
// the header and the whole rows it kept. The last of the kept rows are
// computed again and must come back byte for byte before anything in the
// file changes: a file whose last row was cut and given a line end, or that
// rows were added to, is refused (UsageError) and left as it was.
class RowStream {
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

    // A new output starts with `header`; a continued one keeps its own.
    RowStream(OutputFile file, std::timed_mutex& output_lock, const std::string& header,
              std::optional<Continuation> continuation);

    // The first row, from 0, to deliver: the rows before it are in the file
    // of a continued run and are not computed again.
    std::size_t first_row() const;

    // A row: compared with the file's while rows to recheck remain, written
    // after them.
    void row(const std::string& text);

    // Text that is not a row (what closes the output).
    void write(const std::string& text);

    // Closes the file, reporting a failure to store it.
    void close();

private:
    std::timed_mutex& output_lock_;
    OutputFile file_;
    std::optional<Continuation> continuation_;
    std::size_t compared_ = 0;  // bytes of the rechecked text that came back
    std::size_t compared_rows_ = 0;
};

}  // namespace tbres::cli
