#include "core/table_memory.hpp"

#include <algorithm>
#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace tbres {

namespace {

constexpr std::size_t huge_page = std::size_t{2} << 20;
constexpr std::size_t line = 64;

}  // namespace

void* allocate_table_memory(std::size_t bytes) {
    const std::size_t alignment = bytes >= huge_page ? huge_page : line;
    // aligned_alloc wants a multiple of the alignment.
    const std::size_t rounded = (std::max<std::size_t>(bytes, 1) + alignment - 1) / alignment *
                                alignment;
    void* memory = std::aligned_alloc(alignment, rounded);
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (alignment == huge_page) {
        // A hint: where it is refused the memory is the same, in small pages.
        static_cast<void>(::madvise(memory, rounded, MADV_HUGEPAGE));
    }
#endif
    return memory;
}

void TableMemoryFree::operator()(void* memory) const noexcept { std::free(memory); }

}  // namespace tbres
