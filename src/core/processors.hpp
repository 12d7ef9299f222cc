#pragma once

namespace tbres {

// How many processors this process may run on (its affinity mask on Linux),
// at least 1. On a machine shared through taskset or a batch system's cpuset
// this is the share given, not every processor of the machine. Where the
// system has no affinity mask to read, every processor the standard library
// counts (std::thread::hardware_concurrency).
unsigned available_processors();

// The most threads a front end starts for a computation, per processor this
// process may run on: the work never waits for anything but the processors,
// so more threads than processors gain nothing, and each costs its stack
// and its share of the engine's start and end.
inline constexpr unsigned threads_per_processor = 4;

// The threads to start when `requested` are asked for: every processor this
// process may run on for 0, else `requested`, at most threads_per_processor
// times the processors. On 15 processors: 0 -> 15, 8 -> 8, 4096 -> 60.
unsigned capped_thread_count(unsigned requested);

}  // namespace tbres
