#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/table_memory.hpp"

namespace tbres {

// Whole rows of planet 2's memo entries, keyed by the row's lead, shared by
// every thread that computes a resonance's samples.
//
// For one mean anomaly and one critical angle, planet 2's N base longitudes
// (one per planet-1 longitude) are formed from one value, the row's lead
// (k0 + k1 + k2) w + sigma - k0 lambda, and from the planet-1 longitudes, so
// two rows whose leads have the same bits have the same bases to the last
// bit, and the same entries in the memo of positions. On the strength's grid
// about half of all rows repeat a lead: a repeated row reads its N entries
// here in order instead of hashing and looking up N bases.
//
// An entry is the index of a base's first position in the memo's store of
// positions. The first thread to ask for a lead claims its row, fills it and
// publishes it by its key with release order; a thread that finds a row
// claimed, or a row that could not be kept (a base the memo did not keep, or
// no room left), looks its bases up itself. Nothing is waited for.
class PositionRowMemo {
public:
    // Rows of `row_length` entries, room for `rows` of them. Throws
    // std::invalid_argument when either is 0.
    PositionRowMemo(std::size_t row_length, std::size_t rows);

    // The memory a memo of that shape holds, all of it used.
    static std::size_t capacity_bytes(std::size_t row_length, std::size_t rows);

    // Empties the memo. No look-up may run meanwhile.
    void reset();

    // The row of a lead: found (its entries are there to read), claimed by
    // the caller (who fills its entries and then publishes or abandons it),
    // or neither.
    struct Row {
        const std::uint32_t* found = nullptr;
        std::uint32_t* claimed = nullptr;
        std::size_t slot = 0;
    };

    // The row whose lead has the bits `key`.
    Row find(std::uint64_t key);

    // Makes a claimed row, all of whose entries are written, visible to
    // every later find() of `key`.
    void publish(const Row& row, std::uint64_t key);

    // Gives up a claimed row for good: later find()s of `key` get neither.
    void abandon(const Row& row, std::uint64_t key);

private:
    struct Slot {
        std::uint64_t key;
        std::uint32_t row;
    };
    static constexpr int probe_length = 8;
    static constexpr std::uint32_t not_kept = ~std::uint32_t{0};
    // Two keys that no lead takes: NaN patterns that arithmetic never
    // produces. A lead with those bits is never kept.
    static constexpr std::uint64_t empty = ~std::uint64_t{0};
    static constexpr std::uint64_t claimed = ~std::uint64_t{1};

    std::size_t home_of(std::uint64_t key) const;
    // The row for `key` in `slot`, which the caller has just claimed.
    Row claim(std::size_t slot, std::uint64_t key);

    std::size_t row_length_;
    std::size_t row_capacity_;
    int slot_bits_;
    // Home slots, and a probe runs on past the last of them.
    std::size_t table_size_;
    TableArray<Slot> slots_;
    TableArray<std::uint32_t> entries_;
    alignas(64) std::atomic<std::size_t> rows_used_{0};
};

}  // namespace tbres
