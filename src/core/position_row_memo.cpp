#include "core/position_row_memo.hpp"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <string>

#include "core/bits_hash.hpp"

namespace tbres {

namespace {

// Home slots: the power of two at least twice the rows, so that probes stay
// short.
int slot_bits_for(std::size_t rows) {
    return std::bit_width(std::bit_ceil(2 * rows)) - 1;
}

std::size_t checked(std::size_t count, const char* what) {
    if (count == 0) {
        throw std::invalid_argument(std::string("a row memo needs at least one ") + what);
    }
    return count;
}

}  // namespace

PositionRowMemo::PositionRowMemo(std::size_t row_length, std::size_t rows)
    : row_length_(checked(row_length, "entry per row")),
      row_capacity_(checked(rows, "row")),
      slot_bits_(slot_bits_for(rows)),
      table_size_((std::size_t{1} << slot_bits_) + probe_length),
      slots_(make_table_array<Slot>(table_size_)),
      entries_(make_table_array<std::uint32_t>(row_length * rows)) {
    reset();
}

std::size_t PositionRowMemo::capacity_bytes(std::size_t row_length, std::size_t rows) {
    const std::size_t slots = (std::size_t{1} << slot_bits_for(rows)) + probe_length;
    return slots * sizeof(Slot) + row_length * rows * sizeof(std::uint32_t);
}

void PositionRowMemo::reset() {
    std::fill_n(slots_.get(), table_size_, Slot{empty, not_kept});
    rows_used_.store(0, std::memory_order_relaxed);
}

std::size_t PositionRowMemo::home_of(std::uint64_t key) const {
    return home_slot(key, slot_bits_);
}

PositionRowMemo::Row PositionRowMemo::find(std::uint64_t key) {
    if (key == empty || key == claimed) {
        return {};
    }
    const std::size_t home = home_of(key);
    for (int probe = 0; probe < probe_length; ++probe) {
        const std::size_t slot = home + static_cast<std::size_t>(probe);
        std::atomic_ref<std::uint64_t> held(slots_[slot].key);
        std::uint64_t seen = held.load(std::memory_order_acquire);
        if (seen == empty &&
            held.compare_exchange_strong(seen, claimed, std::memory_order_acquire)) {
            return claim(slot, key);
        }
        // `seen` is the slot's key now, also after a claim was lost.
        if (seen == claimed) {
            return {};
        }
        if (seen == key) {
            const std::uint32_t row = slots_[slot].row;
            return row == not_kept ? Row{} : Row{entries_.get() + row * row_length_, nullptr, slot};
        }
    }
    return {};
}

PositionRowMemo::Row PositionRowMemo::claim(std::size_t slot, std::uint64_t key) {
    const std::size_t row = rows_used_.fetch_add(1, std::memory_order_relaxed);
    if (row >= row_capacity_) {
        abandon(Row{nullptr, nullptr, slot}, key);
        return {};
    }
    slots_[slot].row = static_cast<std::uint32_t>(row);
    return Row{nullptr, entries_.get() + row * row_length_, slot};
}

void PositionRowMemo::publish(const Row& row, std::uint64_t key) {
    std::atomic_ref<std::uint64_t>(slots_[row.slot].key).store(key, std::memory_order_release);
}

void PositionRowMemo::abandon(const Row& row, std::uint64_t key) {
    slots_[row.slot].row = not_kept;
    publish(row, key);
}

}  // namespace tbres
