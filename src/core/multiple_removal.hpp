#pragma once

#include <vector>

#include "core/resonance.hpp"

namespace tbres {

// Two resonances of one planet pair whose locations differ by less than
// this (au) are the same resonance.
inline constexpr double same_location = 1e-6;

// The removal of multiples: which entries of `candidates` are multiples of
// another. Entry j is a multiple exactly when some other entry i has the
// same planet pair, |location(j) - location(i)| < 1e-6 and |k0(i)| < |k0(j)|
// (the flags of comparing every pair), found in O(n log n). Entries with a
// non-finite location match nothing.
// Examples (one planet pair, k0 @ location):
//   1 @ 2.9, 2 @ 2.9                     -> second flagged
//   2 @ 2.9, 1 @ 2.9 + 0.5e-6            -> first flagged
//   1 @ 2.9, 1 @ 2.9                     -> neither
//   1 @ x, 2 @ x + 0.9e-6, 3 @ x + 1.8e-6 -> second and third flagged
//   1 @ 0.0, 2 @ 1e-6                    -> neither (not below 1e-6)
std::vector<bool> find_multiples(const std::vector<Resonance>& candidates);

}  // namespace tbres
