#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tbres::catalogue {

// A body of a catalogue left out of a run: its name, the line it was read
// from and why, e.g. {"(9999) X", 12, "e >= 1"}.
struct SkippedBody {
    std::string name;
    std::uint64_t line;
    std::string why;
};

// What the checking pass over a catalogue found: which file it was (its
// size and hash), the bodies it holds, and those outside the method's domain.
struct CatalogueFacts {
    std::uint64_t size = 0;
    std::string hash;            // HashedFile::hash_text()
    std::uint64_t bodies = 0;    // every body, skipped or not
    std::vector<SkippedBody> skipped;
};

}  // namespace tbres::catalogue
