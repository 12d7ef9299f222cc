#include "core/multiple_removal.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <tuple>

// Why a sorted scan finds the multiples of the all-pairs comparison:
//
// For doubles x >= y the rounded difference x - y is never negative and
// equals -(y - x) exactly (rounding to nearest is sign-symmetric), so the
// test |location(j) - location(i)| < 1e-6 is "larger minus smaller < 1e-6"
// whichever entry comes first. For a fixed y the rounded x - y never
// decreases as x grows, and for a fixed x it never decreases as y shrinks.
// Hence, with the entries of one planet pair sorted by location, the entries
// that match the entry at position s form one unbroken run of positions
// lo(s)..hi(s) around s, and both ends move only forward as s advances.
//
// An entry is a multiple exactly when one of its matches has a smaller |k0|,
// that is when the least |k0| over its run (which includes the entry
// itself) is below its own. The least |k0| of a run moving forward is kept by
// a queue of positions whose |k0| rises from front to back: a position that
// enters removes the positions at the back with a |k0| at least its own,
// which leave the run before it and can no longer be the least; positions
// leave at the front once they are too far below the current location.

namespace tbres {

namespace {

struct Key {
    std::int32_t p1;
    std::int32_t p2;
    double location;
    std::int64_t k0_size;  // |k0|
    std::size_t index;
};

// The entries of finite location, sorted by planet pair and location (then
// entry number). An entry at a NaN or infinite location matches no other:
// its difference to any location is NaN or infinite.
std::vector<Key> sorted_keys(const std::vector<Resonance>& candidates) {
    std::vector<Key> keys;
    keys.reserve(candidates.size());
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const Resonance& r = candidates[i];
        if (std::isfinite(r.location)) {
            keys.push_back(Key{r.p1, r.p2, r.location, std::llabs(r.k0), i});
        }
    }
    std::sort(keys.begin(), keys.end(), [](const Key& x, const Key& y) {
        return std::tie(x.p1, x.p2, x.location, x.index) <
               std::tie(y.p1, y.p2, y.location, y.index);
    });
    return keys;
}

// Flags the entries of keys[begin, end), all of one planet pair, that lie
// less than 1e-6 au from an entry of smaller |k0|. `window` is work space
// of at least end - begin entries.
void flag_group(const std::vector<Key>& keys, std::size_t begin, std::size_t end,
                std::vector<std::size_t>& window, std::vector<bool>& multiple) {
    std::size_t head = 0;
    std::size_t tail = 0;
    std::size_t next = begin;
    for (std::size_t s = begin; s < end; ++s) {
        const double location = keys[s].location;
        while (next < end && keys[next].location - location < same_location) {
            while (tail > head && keys[window[tail - 1]].k0_size >= keys[next].k0_size) {
                --tail;
            }
            window[tail] = next;
            ++tail;
            ++next;
        }
        while (!(location - keys[window[head]].location < same_location)) {
            ++head;
        }
        if (keys[window[head]].k0_size < keys[s].k0_size) {
            multiple[keys[s].index] = true;
        }
    }
}

}  // namespace

std::vector<bool> find_multiples(const std::vector<Resonance>& candidates) {
    std::vector<bool> multiple(candidates.size(), false);
    const std::vector<Key> keys = sorted_keys(candidates);
    std::vector<std::size_t> window(keys.size());
    std::size_t begin = 0;
    while (begin < keys.size()) {
        std::size_t end = begin + 1;
        while (end < keys.size() && keys[end].p1 == keys[begin].p1 &&
               keys[end].p2 == keys[begin].p2) {
            ++end;
        }
        flag_group(keys, begin, end, window, multiple);
        begin = end;
    }
    return multiple;
}

}  // namespace tbres
