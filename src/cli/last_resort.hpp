#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tbres::cli {

// What a batch front end says of a failure that no part of it foresaw (a
// fault of the program: every failure a user can cause has its own message
// where it is met), for the exception being handled (within a catch block):
//   "tbres: internal error: vector::_M_range_check: ...; the output holds the rows
//    completed so far"
// Rows are written whole, one write each, so the output keeps whole rows.
std::string internal_error(std::string_view program);

// The last resort of a batch front end (tbres, tbres-mpi): runs `body` and
// returns its exit status. An exception out of `body` is reported as
// internal_error() on standard error, one line, then `on_failure` is called
// (a cluster job ends every process there) and the status is 1. One that
// escapes a thread while `body` runs (std::terminate) is reported the same
// way and the process exits with status 1 at once. `program` must outlive
// the call ("tbres", "tbres-mpi").
int run_guarded(std::string_view program, const std::function<int()>& body,
                const std::function<void()>& on_failure = {});

}  // namespace tbres::cli
