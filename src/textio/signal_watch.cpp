#include "textio/signal_watch.hpp"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <pthread.h>
#include <string_view>
#include <thread>
#include <unistd.h>

#include "textio/posix_io.hpp"

namespace tbres {

namespace {

// How long a signal waits for a console or results write in progress.
constexpr std::chrono::seconds write_grace{2};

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
    auto& lock = streams.output_lock();
    static_cast<void>(lock.try_lock_for(write_grace));
    static_cast<void>(write_all(2, message_for(signal_number)));
    streams.close_all();
    if (signal_number == SIGINT || signal_number == SIGTERM) {
        ::_exit(1);
    }
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

void watch(Streams& streams, sigset_t signals) {
    for (;;) {
        int signal_number = 0;
        if (::sigwait(&signals, &signal_number) == 0) {
            end_run(streams, signal_number);
        }
    }
}

}  // namespace

void start_signal_watch(Streams& streams) {
    sigset_t signals;
    sigemptyset(&signals);
    if (!interrupt_was_ignored()) {
        sigaddset(&signals, SIGINT);
    }
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGFPE);
    sigaddset(&signals, SIGABRT);
    ::pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::thread(watch, std::ref(streams), signals).detach();
}

}  // namespace tbres
