#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string_view>

#include "cli/output_settings.hpp"

namespace tbres::cli {

// The progress line on standard error: resonances (or particles) done out of the total,
// the rate and the time left, redrawn in place at most a few times a
// second, e.g. "tbres: 12/57 resonances, 4.1/s, 11 s left". It is shown in
// `always` mode, and in `automatic` mode only when standard error is a
// terminal; the finished line ends with a line feed.
class ProgressMeter {
public:
    // `what` names what is counted.
    ProgressMeter(ProgressMode mode, std::size_t total, std::timed_mutex& output_lock,
                  std::string_view what = "resonances");

    void advance();
    void finish();

private:
    void draw(bool final);

    bool shown_;
    std::size_t total_;
    std::string_view what_;
    std::size_t done_ = 0;
    std::timed_mutex& output_lock_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point last_draw_;
};

}  // namespace tbres::cli
