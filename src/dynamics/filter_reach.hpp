#pragma once

#include <cstdint>

namespace tbres {

// How long the angles' filter may be for a grid of starting a to be judged
// right to its edges. The filter (LibrationCriterion) gives one value per
// filter length, and the unwrapped series takes each change the shorter
// way round, so an angle that turns more than half a circuit in one filter
// length is seen turning the other way, and one that turns a whole number
// of circuits in it is seen standing still: a circulating particle far
// enough from exact resonance looks like a librating one. A circulating
// angle moves at sigma' ~ -(3/2) k n da / a at a distance da from exact
// resonance (k the body's coefficient, n its mean motion), a circuit in
// a P / ((3/2) |k| da) years (P its orbital period).

// The longest filter (years) under which a circulating angle at `reach` au
// from exact resonance turns at most a quarter of a circuit per filter
// length: a P / (6 |k| reach). Half a circuit is where the unwrapping
// loses the direction; the particle's own libration and the short-period
// terms add to the turn, so a quarter leaves room for them (at half a
// circuit, a circulating particle at the edge of a grid about the 3:5 with
// Neptune was judged librating about 349 degrees).
// Example: the 2:3 with Neptune, k = 3 at 39.38 au, P = 247.2 years, reach
// 1.386 au -> 390 years, where the filter of 20 tau with tau = 164 years
// would be 3280 years, and its first band of still-looking circulators
// 0.66 au from exact resonance.
double longest_resolving_filter(double a, std::int32_t k, double orbit_period_years,
                                double reach);

}  // namespace tbres
