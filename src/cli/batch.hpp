#pragma once

#include <span>
#include <string_view>

#include "frontend/particle_computation.hpp"
#include "frontend/strength_computation.hpp"

namespace tbres::cli {

// The batch front end: runs the subcommand the arguments name (the
// arguments after the program's name) and returns the exit status:
//   0  done (or --help, --version)
//   1  the output cannot be created or written (message with the path), the
//      computation failed, or the system refused memory or a thread
//   2  a usage error (one line naming the option, the value, what is allowed),
//      or a catalogue line that cannot be read ("FILE:LINE: what is wrong")
// An interrupt or termination request ends the process with 130 or 143.
// The strengths are computed on this process's threads.
int run_batch(std::string_view program, std::span<const char* const> args);

// The same with the strengths computed by `computation` and the particles
// of verifications by `particles` (a cluster's).
int run_batch(std::string_view program, std::span<const char* const> args,
              frontend::StrengthComputation& computation,
              frontend::ParticleComputation& particles);

}  // namespace tbres::cli
