#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/planets.hpp"
#include "core/resonance.hpp"

namespace tbres::frontend {

// The literature's label of a three-body resonance (Nesvorny & Morbidelli,
// AJ 116 (1998) 3029): "4J-2S-1" is the relation 4 n_J - 2 n_S - 1 n = 0
// between the mean motions of Jupiter, Saturn and the small body. Each
// planet's coefficient comes first, with the planet's symbol, and the
// body's coefficient last, without one. The relation is tbres's
// k0 n + k1 n1 + k2 n2 = 0 times -1: the label of (k0, k1, k2) with the
// planets P1, P2 is "(-k1)P1 (-k2)P2 (-k0)", every term after the first
// with its sign and every coefficient written, 1 too, so that the body's
// coefficient -k0 is always negative: (1, -4, 2) with Jupiter and Saturn
// is 4J-2S-1, (1, -2, -1) is 2J+1S-1, (4, -1, -1) with Uranus and Neptune
// is 1U+1N-4.

// A companion's symbol: Me, V, E, M, J, S, U, N for the Solar System's
// planets by name (M is Mars, Me Mercury), any other companion's name as it
// is when it is made of letters only, else the name in braces
// ("{Planet Nine}", "{TRAPPIST-1 b}").
std::string planet_symbol(const Planet& planet);

// The label of resonance (k0, k1, k2) of its planets p1, p2 in `planets`.
// A two-body resonance k0 n + k1 n1 = 0 (is_two_body()) is labelled as the
// literature writes it, the ratio n : n1 = -k1 : k0 of the body's mean
// motion to the planet's and the planet's name: Jupiter (2, -3) is
// "3:2 Jupiter", (1, -3) "3:1 Jupiter", Neptune (3, -2) "2:3 Neptune".
std::string resonance_label(const PlanetTable& planets, const Resonance& resonance);

// "three-body" or "two-body", for the kind column.
std::string_view resonance_kind_word(const Resonance& resonance);

// A resonance read from its label: the pair (p1 below p2) and the
// coefficients of k0 n + k1 n1 + k2 n2 = 0 with k0 of either sign as
// written (a label whose body's coefficient is positive, "-4J+2S+1", is the
// same relation: the caller keeps k0 at least 1 by turning every sign).
struct LabelledResonance {
    std::int32_t p1;
    std::int32_t p2;
    std::int64_t k0;
    std::int64_t k1;
    std::int64_t k2;
};

// Whether a value is written as a label rather than as K0,K1,K2: it holds
// a letter or a brace.
bool looks_like_label(std::string_view text);

// Reads a label of `planets`: two terms of a whole number and a planet's
// symbol (in any letter case) and one whole number, each after the first
// with its sign, blanks between them allowed; the planets' terms may come in
// either order. Throws InvalidInput whose message says what is wrong, e.g.
// "'X' is not the symbol of a planet of the system (Me, V, E, M, J, S, U, N)",
// "it names Jupiter twice", "it has 2 terms, not 3: two planets' and the
// body's".
LabelledResonance read_resonance_label(std::string_view text, const PlanetTable& planets);

}  // namespace tbres::frontend
