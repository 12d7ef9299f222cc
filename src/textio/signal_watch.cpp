#include "textio/signal_watch.hpp"

#include <chrono>
#include <cstdlib>
#include <pthread.h>
#include <string_view>
#include <unistd.h>

#include "textio/posix_io.hpp"

namespace tbres {

namespace {

// How long a signal waits for a console or results write in progress.
constexpr std::chrono::seconds write_grace{2};

// A real-time signal, sent only by stop(), wakes the watcher to end it.
int wake_signal() { return SIGRTMIN; }

bool interrupt_was_ignored() {
    struct sigaction current {};
    return ::sigaction(SIGINT, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

std::string_view message_for(int signal_number) {
    switch (signal_number) {
        case SIGINT: return "Interrupt\n";
        case SIGTERM: return "Killed\n";
        case SIGFPE: return "Floating Exception\n";
        default: return "IOT Trap\n";
    }
}

[[noreturn]] void end_run(Streams& streams, int signal_number) {
    static_cast<void>(streams.output_lock().try_lock_for(write_grace));
    static_cast<void>(write_all(2, message_for(signal_number)));
    streams.close_all();
    if (signal_number == SIGINT || signal_number == SIGTERM) {
        ::_exit(1);
    }
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

void watch(const std::stop_token& stop, Streams& streams, const sigset_t& signals) {
    while (!stop.stop_requested()) {
        int signal_number = 0;
        if (::sigwait(&signals, &signal_number) == 0 && signal_number != wake_signal()) {
            end_run(streams, signal_number);
        }
    }
}

}  // namespace

SignalWatch::SignalWatch(Streams& streams) {
    sigemptyset(&signals_);
    if (!interrupt_was_ignored()) {
        sigaddset(&signals_, SIGINT);
    }
    sigaddset(&signals_, SIGTERM);
    sigaddset(&signals_, SIGFPE);
    sigaddset(&signals_, SIGABRT);
    sigaddset(&signals_, wake_signal());
    ::pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
    watcher_ = std::jthread(
        [&streams, this](const std::stop_token& stop) { watch(stop, streams, signals_); });
}

SignalWatch::~SignalWatch() { stop(); }

void SignalWatch::stop() {
    if (!watcher_.joinable()) {
        return;
    }
    watcher_.request_stop();
    ::pthread_kill(watcher_.native_handle(), wake_signal());
    watcher_.join();
}

}  // namespace tbres
