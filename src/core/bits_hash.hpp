#pragma once

#include <cstdint>

namespace tbres {

// The hash of the memos' tables: the two halves of a key's 64 bits folded
// together, multiplied by 2^32 / golden ratio, and the top `slot_bits` bits
// of the 32-bit product taken as the home slot.
inline constexpr std::uint32_t bits_hash_factor = 0x9E3779B1U;

inline std::uint64_t home_slot(std::uint64_t bits, int slot_bits) {
    const auto folded = static_cast<std::uint32_t>(bits ^ (bits >> 32));
    return static_cast<std::uint32_t>(folded * bits_hash_factor) >> (32 - slot_bits);
}

}  // namespace tbres
