#pragma once

#include <cstdint>
#include <vector>

namespace tbres {

class ResonanceList;

// Two entries of one planet pair whose locations differ by less than this
// (au) are the same resonance.
inline constexpr double same_location = 1e-6;

// The removal of multiples. Flags entry j of the list exactly when some other
// entry i has the same npla1 and npla2, |aast(j) - aast(i)| < 1e-6 and
// |kast(i)| < |kast(j)|: the flags of comparing every pair, in O(n log n).
// Flags already set stay set. Entries with a non-finite aast match nothing.
// Examples (one planet pair, k0 @ location):
//   1 @ 2.9, 2 @ 2.9                     -> second flagged
//   2 @ 2.9, 1 @ 2.9 + 0.5e-6            -> first flagged
//   1 @ 2.9, 1 @ 2.9                     -> neither
//   1 @ x, 2 @ x + 0.9e-6, 3 @ x + 1.8e-6 -> second and third flagged
//   1 @ 0.0, 2 @ 1e-6                    -> neither (not below 1e-6)
// Holds its work buffers for the list's full capacity, allocated once.
class MultipleRemoval {
public:
    MultipleRemoval();

    void run(ResonanceList& list);

private:
    struct Key {
        std::int32_t npla1;
        std::int32_t npla2;
        double aast;
        std::int64_t kast_size;  // |kast|
        std::int32_t index;
    };

    std::int32_t sort_keys(const ResonanceList& list);
    void flag_group(ResonanceList& list, std::int32_t begin, std::int32_t end);

    std::vector<Key> keys_;
    std::vector<std::int32_t> window_;
};

}  // namespace tbres
