#include "core/processors.hpp"

#include <algorithm>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace tbres {

namespace {

// The processors of the affinity mask where the system has one to ask (Linux,
// whose batch systems and taskset set it); 0 where it cannot be read.
unsigned affinity_processors() {
#if defined(__linux__) && defined(CPU_COUNT)
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (::sched_getaffinity(0, sizeof mask, &mask) == 0) {
        return static_cast<unsigned>(CPU_COUNT(&mask));
    }
#endif
    return 0;
}

}  // namespace

// Elsewhere, or when the mask cannot be read, every processor the standard
// library counts.
unsigned available_processors() {
    const unsigned affinity = affinity_processors();
    if (affinity > 0) {
        return affinity;
    }
    return std::max(1U, std::thread::hardware_concurrency());
}

unsigned capped_thread_count(unsigned requested) {
    const unsigned processors = available_processors();
    return requested == 0 ? processors : std::min(requested, threads_per_processor * processors);
}

}  // namespace tbres
