#include "cli/progress_meter.hpp"

#include <cstdio>
#include <string>
#include <unistd.h>

#include "posix/posix_io.hpp"

namespace tbres::cli {

namespace {

constexpr std::chrono::milliseconds redraw_interval{250};

std::string rate_text(double per_second) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3g/s", per_second);
    return text;
}

}  // namespace

ProgressMeter::ProgressMeter(ProgressMode mode, std::size_t total, std::timed_mutex& output_lock,
                             std::string_view what)
    : shown_(mode == ProgressMode::always ||
             (mode == ProgressMode::automatic && ::isatty(2) == 1)),
      total_(total),
      what_(what),
      output_lock_(output_lock),
      start_(std::chrono::steady_clock::now()),
      last_draw_(start_) {}

void ProgressMeter::advance() {
    ++done_;
    if (shown_ && std::chrono::steady_clock::now() - last_draw_ >= redraw_interval) {
        draw(false);
    }
}

void ProgressMeter::finish() {
    if (shown_) {
        draw(true);
    }
}

void ProgressMeter::draw(bool final) {
    last_draw_ = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(last_draw_ - start_).count();
    std::string line = "\rtbres: " + std::to_string(done_) + "/" + std::to_string(total_) + " " +
                       std::string(what_);
    if (seconds > 0.0 && done_ > 0) {
        const double rate = static_cast<double>(done_) / seconds;
        line += ", " + rate_text(rate);
        if (!final) {
            const double left = static_cast<double>(total_ - done_) / rate;
            line += ", " + std::to_string(static_cast<long long>(left + 0.5)) + " s left";
        }
    }
    line += final ? "\n" : "   ";
    const std::lock_guard hold(output_lock_);
    static_cast<void>(write_all(2, line));
}

}  // namespace tbres::cli
