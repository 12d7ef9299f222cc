#pragma once

#include <string>

#include "core/planets.hpp"
#include "core/resonance.hpp"

namespace tbres::frontend {

// A resonance in the literature's notation, for the label column.
// Two-body (k0 n + k1 n1 = 0): "A:B Planet", the ratio n : n1 = -k1 : k0 of
// the body's mean motion to the planet's and the planet's name:
//   Jupiter (2, -3) -> "3:2 Jupiter";  (1, -3) -> "3:1 Jupiter";
//   Neptune (3, -2) -> "2:3 Neptune" (the Plutinos).
// Three-body: -k1, -k2 and -k0 signed, the first two followed by the
// planets' shortest distinct prefixes among the table's names:
//   Jupiter-Saturn (1, -4, 2) -> "4J-2S-1";  Mars-Jupiter (1, 1, -3) -> "-1Ma+3J-1".
std::string resonance_label(const PlanetTable& planets, const Resonance& resonance);

// "three-body" or "two-body", for the kind column.
std::string_view resonance_kind_word(const Resonance& resonance);

}  // namespace tbres::frontend
