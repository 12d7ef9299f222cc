#pragma once

#include <string_view>

namespace tbres {

// Writes all of text to the descriptor, retrying interrupted and short
// writes. Returns 0, or the errno of the write that failed.
int write_all(int fd, std::string_view text);

// Gives each of the descriptors 0, 1 and 2 that is closed at start-up a
// connection to /dev/null, so that no file opened later takes its number
// and receives console text.
void connect_closed_standard_descriptors();

// Ignores SIGPIPE and SIGXFSZ, so that a write to a pipe nobody reads any
// more, or past the file-size limit (ulimit -f), fails with EPIPE or EFBIG
// and takes the path of any failed write, instead of ending the process
// with a signal in the middle of a line.
void report_failed_writes_as_errors();

}  // namespace tbres
