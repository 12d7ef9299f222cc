#pragma once

namespace tbres {

// The program's entry point: prepares the streams and the signal handling,
// runs the whole job and returns the exit status of a normal stop.
int run_program();

}  // namespace tbres
