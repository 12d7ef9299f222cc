#pragma once

#include <cstdint>

#include "core/planets.hpp"
#include "core/strength.hpp"

namespace tbres {

// The strength of a resonance computed literally as the method writes it:
// four nested loops (sigma, M, lambda1, lambda2), every quantity computed
// where the text computes it, each formula evaluated left to right, powers
// by repeated multiplication, and plain_kepler called sigmas x samples times.
// `samples` (N) mean anomalies and planet-1 longitudes 2 pi / N apart,
// `sigmas` (S) critical angles j / S * 360 degrees; the method's own grid is
// N = 180, S = 36. The reference that the production kernel must match bit
// for bit.
Strength plain_fuerza3(const PlanetTable& planets, const StrengthArgs& args,
                       std::int32_t samples = 180, std::int32_t sigmas = 36);

}  // namespace tbres
