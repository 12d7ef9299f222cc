#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/planets.hpp"
#include "core/resonance.hpp"
#include "core/resonance_search.hpp"

namespace tbres {

// The searches of many small intervals of semi-major axis (the windows
// around the bodies of a catalogue) for the price of one enumeration.
//
// The enumeration of `bounds` is done once. search(a_min, a_max) then gives
// what search_resonances gives for the same bounds with the interval
// [a_min, a_max] instead, to the last bit and in the same order: the
// candidates that pass a <= a_max and a >= a_min are those of the wide
// enumeration that lie in the window (a location does not depend on the
// interval), taken in enumeration order, and the multiples are removed
// among them alone, as the small search would.
// Example: bounds max p 8, max q 4, pair (5, 6), a in [2.0, 4.0]; then
// search(2.85, 2.95) -> (1,-2,-1) at ~2.89936, as search_resonances over
// [2.85, 2.95] finds it.
class WindowSearch {
public:
    // Throws what enumerate_candidates throws for bounds it refuses.
    WindowSearch(const SearchBounds& bounds, const PlanetTable& planets);

    // The same over candidates enumerated already, in enumeration order, all
    // within [a_min, a_max] (the three-body ones of enumerate_candidates()
    // followed by the two-body ones of enumerate_two_body(), say: a window
    // then lists them in that order, and the multiples of each planet, as
    // of each pair, are removed among themselves).
    WindowSearch(std::vector<Resonance> candidates, double a_min, double a_max);

    // The resonances in [a_min, a_max], which must lie inside the bounds'
    // interval (else InvalidInput: the enumeration did not look there).
    std::vector<Resonance> search(double a_min, double a_max) const;

private:
    double a_min_;
    double a_max_;
    std::vector<Resonance> candidates_;          // in enumeration order
    std::vector<std::uint32_t> by_location_;     // candidate numbers by location
};

}  // namespace tbres
