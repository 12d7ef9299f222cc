#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tbres::catalogue {

// 64-bit FNV-1a (Fowler, Noll and Vo), the hash by which results files name
// the catalogue and the planetary system they were made from. It tells
// inputs apart; it does not guard against one made to collide.
inline constexpr std::uint64_t fnv1a_basis = 14695981039346656037ULL;
inline constexpr std::uint64_t fnv1a_prime = 1099511628211ULL;

// The hash of `bytes` continued from `hash` (the basis for a fresh one).
constexpr std::uint64_t fnv1a(std::string_view bytes, std::uint64_t hash = fnv1a_basis) {
    for (const char c : bytes) {
        hash = (hash ^ static_cast<unsigned char>(c)) * fnv1a_prime;
    }
    return hash;
}

// As 16 lowercase hex digits: fnv1a("") -> "cbf29ce484222325",
// fnv1a("a") -> "af63dc4c8601ec8c".
std::string hash_text(std::uint64_t hash);

}  // namespace tbres::catalogue
