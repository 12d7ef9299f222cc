// The global operator new and delete, replaced to count allocations. They
// live in a file of their own so that the compiler never inlines them into
// the code that calls them.
#include "allocation_count.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }

void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace tbres::testing {

std::size_t allocation_count() { return allocations.load(std::memory_order_relaxed); }

}  // namespace tbres::testing
