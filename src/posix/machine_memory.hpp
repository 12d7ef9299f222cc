#pragma once

#include <cstdint>

namespace tbres {

// The machine's physical memory in bytes, as the system counts it
// (sysconf's pages times their size); 0 when the system does not say.
std::uint64_t physical_memory_bytes();

}  // namespace tbres
