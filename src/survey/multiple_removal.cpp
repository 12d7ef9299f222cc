#include "survey/multiple_removal.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>

#include "survey/resonance_search.hpp"

// Why a sorted scan sets the flags of the all-pairs comparison:
//
// For doubles x >= y the rounded difference x - y is never negative and
// equals -(y - x) exactly (rounding to nearest is sign-symmetric), so the
// test |aast(j) - aast(i)| < 1e-6 is "larger minus smaller < 1e-6" whichever
// entry comes first. For a fixed y the rounded x - y never decreases as x
// grows, and for a fixed x it never decreases as y shrinks. Hence, with the
// entries of one planet pair sorted by location, the entries that match the
// entry at position s form one unbroken run of positions lo(s)..hi(s) around
// s, and both ends move only forward as s advances.
//
// An entry is flagged exactly when one of its matches has a smaller |kast|,
// that is when the least |kast| over its run (which includes the entry itself)
// is below its own. The least |kast| of a run moving forward is kept by a
// queue of positions whose |kast| rises from front to back: a position that
// enters removes the positions at the back with a |kast| at least its own,
// which leave the run before it and can no longer be the least; positions
// leave at the front once they are too far below the current location.

namespace tbres {

MultipleRemoval::MultipleRemoval()
    : keys_(static_cast<std::size_t>(resonance_capacity)),
      window_(static_cast<std::size_t>(resonance_capacity)) {}

void MultipleRemoval::run(ResonanceList& list) {
    const std::int32_t n = sort_keys(list);
    std::int32_t begin = 0;
    while (begin < n) {
        std::int32_t end = begin + 1;
        while (end < n && keys_[end].npla1 == keys_[begin].npla1 &&
               keys_[end].npla2 == keys_[begin].npla2) {
            ++end;
        }
        flag_group(list, begin, end);
        begin = end;
    }
}

// Fills keys_ with the entries of finite location, sorted by planet pair and
// location (then entry number), and returns how many there are. An entry at
// a NaN or infinite location matches no other: its difference to any
// location is NaN or infinite.
std::int32_t MultipleRemoval::sort_keys(const ResonanceList& list) {
    std::int32_t n = 0;
    for (std::int32_t i = 1; i <= list.count(); ++i) {
        if (std::isfinite(list.aast(i))) {
            keys_[n] = Key{list.npla1(i), list.npla2(i), list.aast(i),
                           std::abs(static_cast<std::int64_t>(list.kast(i))), i};
            ++n;
        }
    }
    std::sort(keys_.begin(), keys_.begin() + n, [](const Key& x, const Key& y) {
        return std::tie(x.npla1, x.npla2, x.aast, x.index) <
               std::tie(y.npla1, y.npla2, y.aast, y.index);
    });
    return n;
}

// Flags the entries of keys_[begin, end), all of one planet pair, that lie
// less than 1e-6 au from an entry of smaller |kast|.
void MultipleRemoval::flag_group(ResonanceList& list, std::int32_t begin, std::int32_t end) {
    std::int32_t head = 0;
    std::int32_t tail = 0;
    std::int32_t next = begin;
    for (std::int32_t s = begin; s < end; ++s) {
        const double location = keys_[s].aast;
        while (next < end && keys_[next].aast - location < same_location) {
            while (tail > head && keys_[window_[tail - 1]].kast_size >= keys_[next].kast_size) {
                --tail;
            }
            window_[tail] = next;
            ++tail;
            ++next;
        }
        while (!(location - keys_[window_[head]].aast < same_location)) {
            ++head;
        }
        if (keys_[window_[head]].kast_size < keys_[s].kast_size) {
            list.flag(keys_[s].index);
        }
    }
}

}  // namespace tbres
