#pragma once

#include "textio/streams.hpp"

namespace tbres {

// Blocks the interrupt, termination, floating-point and abort signals in
// the calling thread, and so in every thread it starts later, and starts a
// thread that waits for them and ends the run:
//   interrupt            "Interrupt"           exit status 1
//   termination request  "Killed"              exit status 1
//   floating-point error "Floating Exception"  abort
//   abort                "IOT Trap"            abort
// The message and the ending happen outside any asynchronous handler,
// under the streams' output lock, so no line is cut short. An interrupt
// that was ignored when the run started stays ignored.
void start_signal_watch(Streams& streams);

}  // namespace tbres
