/*
 * Formats a 64-bit hash as hex, zero-padded so that small values keep their width.
 */
#include "catalogue/fnv1a.hpp"

#include <cstdio>

namespace tbres::catalogue {

std::string hash_text(std::uint64_t hash) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace tbres::catalogue
