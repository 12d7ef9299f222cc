#include "core/sine_cosine_memo.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <thread>

#include "core/constants.hpp"

namespace tbres {

namespace {

int checked_slot_bits(int slot_bits) {
    if (slot_bits < 1 || slot_bits > SineCosineMemo::max_slot_bits) {
        throw std::invalid_argument("memo slot bits " + std::to_string(slot_bits) +
                                    " is outside 1.." +
                                    std::to_string(SineCosineMemo::max_slot_bits));
    }
    return slot_bits;
}

// Makes the compiler take v as a value in a register of its own. The compiler
// computes a sine and a cosine of one angle with one call of sincos, which
// stores the two side by side, and would read them back as one 16-byte
// vector: a load that the processor cannot forward from two 8-byte stores,
// so it waits until both are written to the cache, about a sixth of the cost
// of a position. Read one by one, each is forwarded.
// The constraint names the processor's floating-point registers: "x" on
// x86-64, "w" on arm64; elsewhere nothing is asked of the compiler.
[[gnu::always_inline]] inline void in_own_register(double& v) {
#if defined(__x86_64__)
    asm("" : "+x"(v));
#elif defined(__aarch64__)
    asm("" : "+w"(v));
#else
    static_cast<void>(v);
#endif
}

}  // namespace

SineCosineMemo::SineCosineMemo(int slot_bits)
    : slot_bits_(checked_slot_bits(slot_bits)),
      table_size_((std::size_t{1} << slot_bits) + probe_length),
      position_capacity_(std::size_t{4} << slot_bits),
      slots_(make_table_array<Slot>(table_size_)),
      positions_(make_table_array<PlanetTwoPosition>(position_capacity_)) {
    std::fill_n(slots_.get(), table_size_, Slot{empty, nullptr});
}

std::size_t SineCosineMemo::capacity_bytes(int slot_bits) {
    const std::size_t slots = std::size_t{1} << checked_slot_bits(slot_bits);
    return (slots + probe_length) * sizeof(Slot) + 4 * slots * sizeof(PlanetTwoPosition);
}

void SineCosineMemo::reset(double a2, const std::vector<double>& offsets) {
    a2_ = a2;
    a2_cube_ = a2 * a2 * a2;
    offsets_ = offsets;
    std::fill_n(slots_.get(), table_size_, Slot{empty, nullptr});
    positions_used_.store(0, std::memory_order_relaxed);
}

SineCosineMemo::Claim SineCosineMemo::claim(std::uint64_t bits, std::uint64_t slot,
                                            std::size_t& where) {
    if (bits == empty || bits == claimed || bits == dead) {
        return Claim::none;
    }
    for (int probe = 0; probe < probe_length; ++probe) {
        where = slot + static_cast<std::size_t>(probe);
        std::atomic_ref<std::uint64_t> held(slots_[where].key);
        std::uint64_t seen = held.load(std::memory_order_acquire);
        if (seen == empty &&
            held.compare_exchange_strong(seen, claimed, std::memory_order_acquire)) {
            return Claim::added;
        }
        // A claimer fills its slot in a few hundred nanoseconds and then
        // publishes it; a thread it was taken from by the system is let run.
        for (int spin = 0; seen == claimed; ++spin) {
            if (spin >= 64) {
                std::this_thread::yield();
            }
            seen = held.load(std::memory_order_acquire);
        }
        if (seen == bits) {
            return Claim::found;
        }
    }
    return Claim::none;
}

PlanetTwoPosition SineCosineMemo::position(std::uint64_t base_bits, std::size_t n) {
    // The kernel gives bases in [0, 2 pi], reduced already, and an offset is
    // below 2 pi: one pass at most.
    double lambda2 = std::bit_cast<double>(base_bits) + offsets_[n];
    while (lambda2 > two_pi) {
        lambda2 = lambda2 - two_pi;
    }
    while (lambda2 < 0.0) {
        lambda2 = lambda2 + two_pi;
    }
    double cosine = std::cos(lambda2);
    double sine = std::sin(lambda2);
    in_own_register(cosine);
    in_own_register(sine);
    const double x = a2_ * cosine;
    const double y = a2_ * sine;
    return {x, y, x / a2_cube_, y / a2_cube_};
}

const PlanetTwoPosition* SineCosineMemo::find(std::uint64_t bits, std::uint64_t slot,
                                              Share& share) {
    std::size_t where = 0;
    switch (claim(bits, slot, where)) {
        case Claim::found:
            return slots_[where].positions;
        case Claim::added:
            break;
        case Claim::none:
            return nullptr;
    }
    // A base whose positions do not fit leaves its slot dead: it is then
    // always filled on the spot.
    const std::size_t n_count = count();
    if (share.end - share.next < n_count) {
        const std::size_t block = std::max(n_count, share_block);
        const std::size_t first = positions_used_.fetch_add(block, std::memory_order_relaxed);
        share.next = std::min(first, position_capacity_);
        share.end = std::min(first + block, position_capacity_);
    }
    const std::size_t start = share.next;
    if (share.end - start < n_count) {
        std::atomic_ref<std::uint64_t>(slots_[where].key).store(dead, std::memory_order_release);
        return nullptr;
    }
    share.next = start + n_count;
    fill(bits, 0, n_count, positions_.get() + start);
    slots_[where].positions = positions_.get() + start;
    std::atomic_ref<std::uint64_t>(slots_[where].key).store(bits, std::memory_order_release);
    return positions_.get() + start;
}

void SineCosineMemo::fill(std::uint64_t bits, std::size_t first, std::size_t width,
                          PlanetTwoPosition* out) {
    for (std::size_t k = 0; k < width; ++k) {
        out[k] = position(bits, first + k);
    }
}

}  // namespace tbres
