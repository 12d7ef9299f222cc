#include "core/processors.hpp"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace tbres {

unsigned available_processors() {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (::sched_getaffinity(0, sizeof mask, &mask) == 0) {
        return static_cast<unsigned>(std::max(1, CPU_COUNT(&mask)));
    }
    return std::max(1U, std::thread::hardware_concurrency());
}

unsigned capped_thread_count(unsigned requested) {
    const unsigned processors = available_processors();
    return requested == 0 ? processors : std::min(requested, threads_per_processor * processors);
}

}  // namespace tbres
