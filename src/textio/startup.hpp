#pragma once

namespace tbres {

// The program's entry point. Prepares the standard streams, the
// floating-point environment and the signal handling, then runs the survey
// from its first question to its last record. The run always ends inside:
// with status 0, with a failure report and an abort, or on a signal.
[[noreturn]] void run_program();

}  // namespace tbres
