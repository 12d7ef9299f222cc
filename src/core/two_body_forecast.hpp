#pragma once

#include <cstdint>

#include "core/planets.hpp"
#include "core/resonant_term.hpp"
#include "core/strength.hpp"

namespace tbres {

// (k au/day)^2 of energy per unit mass in one unit of rho:
// 2 * 180^2 * jupiter_gm^2 / sun_gm (about 1.75e-5), the units of a body
// about a Sun of gravitational parameter 1 that LibrationForecast uses.
double rho_unit_energy();

// The critical angles the forecast of a two-body resonance samples its term
// at: every 0.25 degree.
inline constexpr std::int32_t two_body_forecast_sigmas = 1440;

// What the averaged two-body term forecasts for a libration in its critical
// angle: the pendulum H = K(J) + V(sigma) of the averaged motion, with
// V = -G m1 <R> (compute_two_body_strength() on `samples` mean anomalies at
// `sigmas` critical angles, in (k au/day)^2), J = Lambda / k0,
// Lambda = sqrt(M a) and K'' = -3 k0^2 / a^2 < 0 (M the central mass). The
// stable equilibria are the maxima of V, the minima of rho; an island's
// separatrix passes through the lower of its two neighbouring minima of V
// (the higher maxima of rho). The island forecast is the one whose barrier
// rho(saddle) - rho(centre) is largest (the first on a tie, lowest sigma;
// of the 1:1's two islands L4 and L5 at +-60 degrees, the deeper):
//   centre      its sigma, degrees (the refined minimum of rho)
//   half_range  half its barrier, (k au/day)^2: the half range of V for a
//               single well
//   width       the full extent in a at the centre, 8 sqrt(a^3 half_range /
//               3 M) au (4 sqrt(A/|K''|) in J for V = A cos sigma)
//   period      the small-amplitude libration period, Julian years,
//               2 pi / sqrt(|K''| |V''(centre)|) in units of 1/k days, with
//               V'' the second difference of the samples about the centre
// A curve with no minimum between two maxima (flat) gives NaN for all four.
// Example: the 3:2 with Jupiter at 3.97 au, e = 0.15, i = 5 deg, w = 30 deg:
// centre near 0, width about 0.3 au.
// Throws InvalidInput for an input the strength refuses or one that is not
// two-body.
LibrationForecast forecast_two_body_libration(
    const PlanetTable& planets, const StrengthInput& input, std::int32_t samples = 180,
    std::int32_t sigmas = two_body_forecast_sigmas);

}  // namespace tbres
