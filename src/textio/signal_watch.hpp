#pragma once

#include <csignal>
#include <thread>

#include "textio/streams.hpp"

namespace tbres {

// Watches for the four signals that end a run:
//   interrupt            "Interrupt"           exit status 1
//   termination request  "Killed"              exit status 1
//   floating-point error "Floating Exception"  abort
//   abort                "IOT Trap"            abort
// The constructor blocks them in the calling thread, and so in every
// thread started after it, and starts a thread that waits for them. The
// message and the ending happen there, outside any asynchronous handler and
// under the streams' output lock, so no line is cut short. An interrupt
// that was ignored when the run started stays ignored.
class SignalWatch {
public:
    explicit SignalWatch(Streams& streams);
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;
    ~SignalWatch();

    // Ends the watching thread; the signals stay blocked.
    void stop();

private:
    sigset_t signals_{};
    std::jthread watcher_;
};

}  // namespace tbres
