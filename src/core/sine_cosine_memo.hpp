#pragma once

#include <atomic>
#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/bits_hash.hpp"
#include "core/table_memory.hpp"

namespace tbres {

// Planet 2 at longitude lambda2 on its circle of radius a2 (au): the position
// a2*cos, a2*sin from the library's cosine and sine, and both over a2^3.
struct alignas(32) PlanetTwoPosition {
    double x, y;
    double x_a2c, y_a2c;
};

// Planet 2's positions for the base longitudes of one resonance, keyed by the
// exact bits of the base, shared by every thread that computes its samples.
//
// For a base longitude b in [0, 2 pi], planet 2 takes the |k2| longitudes
// lambda2_n = b + n * 2 pi / |k2| (n = 0 .. |k2| - 1), each brought back into
// [0, 2 pi] as the method does, and the memo holds the |k2| positions of a
// base side by side. On the strength's grid the base longitudes repeat to the
// last bit tens of times over a resonance's samples (they are sums and
// differences of whole multiples of the grid steps), and the library's sine
// and cosine with the two divisions by a2^3 are a large part of a sample's
// cost. A hit returns the values computed for the same bits, so results
// never change.
//
// Open addressing with a short linear probe, entries only ever added until
// reset(). When the memo cannot keep a base (its probe or its store of
// positions is full), the positions are computed and handed out without
// being kept.
//
// Concurrent use is safe: a slot is claimed by one thread, filled, then
// published by its key with release order; a reader reads an entry only
// after it has read the key with acquire order.
class SineCosineMemo {
public:
    // The slots of the memo for the method's grid, 2^17 (2 MB), and the most
    // a memo may have, 2^22 (64 MB).
    static constexpr int default_slot_bits = 17;
    static constexpr int max_slot_bits = 22;

    // A base: the bits of its longitude and its positions.
    struct Slot {
        std::uint64_t key;
        const PlanetTwoPosition* positions;
    };

    // A memo of 2^slot_bits slots (16 bytes each) and room for four times
    // as many positions (32 bytes each, memory used only as they are added).
    // Throws std::invalid_argument for slot_bits outside 1 .. max_slot_bits.
    explicit SineCosineMemo(int slot_bits = default_slot_bits);

    // The most memory a memo of 2^slot_bits slots holds: its slots and its
    // room for positions, all used.
    static std::size_t capacity_bytes(int slot_bits);

    int slot_bits() const { return slot_bits_; }

    // Empties the memo for a resonance: planet 2's radius a2 (au) and the
    // offsets n * 2 pi / |k2|, one per n. No look-up may run meanwhile.
    void reset(double a2, const std::vector<double>& offsets);

    // Longitudes of planet 2 per base: |k2|.
    std::size_t count() const { return offsets_.size(); }

    // The home slot of the base whose bits are `bits`: a multiplicative hash
    // of the two halves of the bits folded together.
    std::uint64_t slot_of(std::uint64_t bits) const { return home_slot(bits, slot_bits_); }

    // slot_of() of every lane of `bits`, a vector of 64-bit lanes; `Words`
    // is the same vector seen as 32-bit lanes, so that the product is one
    // 32-bit multiplication per lane. Vectors are taken by reference, so that
    // none crosses a call.
    template <typename Words, typename Bits>
    [[gnu::always_inline]] void find_slots(const Bits& bits, Bits& slots) const {
        const Words product = reinterpret_cast<Words>(bits ^ (bits >> 32)) * bits_hash_factor;
        slots = (reinterpret_cast<Bits>(product) & 0xFFFFFFFFU) >> (32 - slot_bits_);
    }

    // A thread's share of the memo's store of positions: new bases take their
    // positions from it, and it takes a block of the store at a time, so that
    // threads seldom touch the store's shared count.
    struct Share {
        std::size_t next = 0;
        std::size_t end = 0;
    };

    // The count() positions of the base whose bits are `bits` and whose home
    // slot is `slot`, or nullptr when the memo cannot keep them (then
    // fill() gives them). A new base's positions come from `share`. Valid
    // until reset().
    const PlanetTwoPosition* find(std::uint64_t bits, std::uint64_t slot, Share& share);

    // Positions n = first .. first + width - 1 of the base whose bits are
    // `bits`, written to out[0 .. width - 1].
    void fill(std::uint64_t bits, std::size_t first, std::size_t width, PlanetTwoPosition* out);

    // Look-ups for one thread that keep the memo's addresses at hand.
    class Reader {
    public:
        explicit Reader(SineCosineMemo& memo)
            : memo_(&memo), slots_(memo.slots_.get()), store_(memo.positions_.get()) {}

        // Asks the processor to fetch the slot of home slot `slot`. Both
        // prefetches are always inlined: GCC takes a function that does
        // nothing but prefetch for one without effects and drops its calls.
        [[gnu::always_inline]] void prefetch(std::uint64_t slot) const {
            __builtin_prefetch(&slots_[slot]);
        }

        // Asks the processor to fetch the cache line where `positions`
        // begin (none when it is nullptr); the processor's own prefetcher
        // follows the lines after it.
        [[gnu::always_inline]] void prefetch(const PlanetTwoPosition* positions) const {
            if (positions != nullptr) {
                __builtin_prefetch(positions);
            }
        }

        // The positions of the base whose bits are `bits` and whose home
        // slot is `slot`, as find(): the home slot and the next one are
        // checked here, further probes and additions are left to the memo.
        // The keys are read with acquire order, which orders the read of the
        // entry after them: on x86-64 the same plain load as a relaxed one,
        // and a thread sanitizer sees the order (a relaxed load followed by
        // a fence it does not).
        const PlanetTwoPosition* find(std::uint64_t bits, std::uint64_t slot) const {
            const bool home = key_at(slot) == bits;
            const bool next = key_at(slot + 1) == bits;
            if (!(home || next)) [[unlikely]] {
                return memo_->find(bits, slot, share_);
            }
            return slots_[home ? slot : slot + 1].positions;
        }

        // The index in the memo's store of positions of `positions`, which
        // find() gave, and the positions at an index.
        std::uint32_t index_of(const PlanetTwoPosition* positions) const {
            return static_cast<std::uint32_t>(positions - store_);
        }
        const PlanetTwoPosition* at(std::uint32_t index) const { return store_ + index; }

    private:
        std::uint64_t key_at(std::uint64_t slot) const {
            return std::atomic_ref<std::uint64_t>(slots_[slot].key).load(std::memory_order_acquire);
        }

        SineCosineMemo* memo_;
        Slot* slots_;
        const PlanetTwoPosition* store_;
        mutable Share share_;
    };

private:
    static constexpr int probe_length = 8;
    // Positions a share takes of the store at a time, at least.
    static constexpr std::size_t share_block = 1024;
    // Three keys that no longitude takes: NaN patterns that arithmetic never
    // produces. A longitude with those bits is computed, never kept. A slot
    // is empty, claimed while its claimer fills it, or dead when its
    // positions did not fit (it then holds nothing, for good).
    static constexpr std::uint64_t empty = ~std::uint64_t{0};
    static constexpr std::uint64_t claimed = ~std::uint64_t{1};
    static constexpr std::uint64_t dead = ~std::uint64_t{2};

    // The claimed slot of `bits` within the probe, the slot where it is
    // published already, or no slot; tells which. A slot that another thread
    // is filling is waited for, so that no base is filled twice.
    enum class Claim { added, found, none };
    Claim claim(std::uint64_t bits, std::uint64_t slot, std::size_t& where);

    PlanetTwoPosition position(std::uint64_t base_bits, std::size_t n);

    int slot_bits_;
    // Slots: 2^slot_bits home slots, and a probe runs on past the last of
    // them instead of wrapping around.
    std::size_t table_size_;
    // Positions the memo keeps at most, over all its bases.
    std::size_t position_capacity_;
    double a2_ = 0.0;
    double a2_cube_ = 0.0;
    std::vector<double> offsets_;

    // The bases: key, and the first of their count() positions.
    TableArray<Slot> slots_;
    TableArray<PlanetTwoPosition> positions_;
    // Written by every thread that takes a block: kept off the cache lines
    // that they only read.
    alignas(64) std::atomic<std::size_t> positions_used_{0};
};

}  // namespace tbres
