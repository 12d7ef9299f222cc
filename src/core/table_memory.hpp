#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>

namespace tbres {

// Frees what allocate_table_memory() gave.
struct TableMemoryFree {
    void operator()(void* memory) const noexcept;
};

// `bytes` of uninitialised memory for a table of the strength's plans. A
// table of 2 MB or more is placed on 2 MB boundaries and, on Linux, offered
// to the system for huge pages (madvise MADV_HUGEPAGE; nothing happens where
// the system does not use them): touched for the first time, it then faults
// in a few 2 MB pages rather than hundreds of 4 kB ones, which the threads
// of one engine, each making its plan at the start of a run, would
// otherwise take one after another. Throws std::bad_alloc.
void* allocate_table_memory(std::size_t bytes);

template <typename T>
using TableArray = std::unique_ptr<T[], TableMemoryFree>;

// An uninitialised array of `count` T of trivial type in table memory.
template <typename T>
TableArray<T> make_table_array(std::size_t count) {
    static_assert(std::is_trivially_default_constructible_v<T> &&
                  std::is_trivially_destructible_v<T>);
    static_assert(alignof(T) <= 64, "table memory is aligned to 64 bytes at least");
    return TableArray<T>(static_cast<T*>(allocate_table_memory(count * sizeof(T))));
}

}  // namespace tbres
