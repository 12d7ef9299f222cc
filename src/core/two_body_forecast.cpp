/*
 * Turns the strength curve of a two-body resonance, sampled round the circle of critical angles,
 * into the centre, half range, width and period of one libration island.
 * forecast_two_body_libration() computes the curve, uses saddle_rho() to find the minimum with the
 * highest barrier, and derives the half range and width from that barrier. The period instead
 * comes from curvature(), which goes back to the raw samples around the centre.
 */
#include "core/two_body_forecast.hpp"

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "core/constants.hpp"
#include "core/curve_extremes.hpp"
#include "core/errors.hpp"
#include "core/floating_point_environment.hpp"
#include "core/two_body_strength.hpp"

namespace tbres {

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The lower of the maxima on either side of `sigma` on the circle: the
// nearest maximum below it and the nearest above it (wrapping round).
double saddle_rho(const CurveExtremes& extremes, double sigma) {
    // The starting values are the wrapped neighbours, kept when a loop finds none on its side:
    // with maxima at 100 and 300, a minimum at 10 gets 300 below and 100 above. This relies on at
    // least one maximum and on ascending sigma.
    const Extremum* below = &extremes.maxima.back();
    const Extremum* above = &extremes.maxima.front();
    for (const Extremum& m : extremes.maxima) {
        if (m.sigma < sigma) {
            below = &m;
        }
    }
    for (auto m = extremes.maxima.rbegin(); m != extremes.maxima.rend(); ++m) {
        if (m->sigma > sigma) {
            above = &*m;
        }
    }
    return std::fmin(below->rho, above->rho);
}

// The second difference of the samples about the one nearest `sigma`,
// per radian squared.
double curvature(const std::vector<double>& rho, double sigma) {
    const auto count = static_cast<std::ptrdiff_t>(rho.size());
    const double step = 360.0 / static_cast<double>(count);
    // The remainder brings an angle just under the full circle back to sample 0: with 1440
    // samples, 359.9 rounds to 1440 and becomes 0.
    const auto nearest = static_cast<std::ptrdiff_t>(std::lround(sigma / step)) % count;
    const auto at = [&](std::ptrdiff_t j) {
        // Adding count before the second remainder keeps the index non-negative, so -1 reads the
        // last sample.
        return rho[static_cast<std::size_t>((j % count + count) % count)];
    };
    const double h = step * degree;
    return (at(nearest - 1) - 2.0 * at(nearest) + at(nearest + 1)) / (h * h);
}

}  // namespace

double rho_unit_energy() { return 2.0 * 180.0 * 180.0 * jupiter_gm * jupiter_gm / sun_gm; }

LibrationForecast forecast_two_body_libration(const PlanetTable& planets,
                                              const StrengthInput& input, std::int32_t samples,
                                              std::int32_t sigmas) {
    const DefaultFloatingPoint environment;
    if (!is_two_body(input.resonance)) {
        throw InvalidInput("the two-body forecast is of a two-body resonance");
    }
    const StrengthGrid grid{samples, sigmas};
    const Strength strength = compute_strength(planets, input, grid);
    const CurveExtremes extremes = find_extremes(strength.rho);
    LibrationForecast forecast{nan, nan, nan, nan};
    double deepest = -1.0;
    for (const Extremum& minimum : extremes.minima) {
        const double barrier = saddle_rho(extremes, minimum.sigma) - minimum.rho;
        // The strict comparison keeps the first of equal barriers, and a NaN barrier is never
        // chosen.
        if (barrier > deepest) {
            deepest = barrier;
            forecast.centre = minimum.sigma;
        }
    }
    // With no minima, deepest is still -1 and the four NaNs are returned.
    if (!(deepest >= 0.0)) {
        return forecast;
    }
    const double a = input.a;
    const double k0 = input.resonance.k0;
    const double mass = planets.central_mass();
    forecast.half_range = 0.5 * deepest * rho_unit_energy();
    forecast.width = 8.0 * std::sqrt(a * a * a * forecast.half_range / (3.0 * mass));
    // Both curvatures are used with their signs turned: K'' is negative, and V, which runs
    // opposite to rho, curves downward at the centre, so their product is unchanged.
    const double k_curvature = 3.0 * k0 * k0 / (a * a);
    const double v_curvature = curvature(strength.rho, forecast.centre) * rho_unit_energy();
    const double days = two_pi / std::sqrt(k_curvature * v_curvature) / gaussian_constant;
    forecast.period = days / 365.25;
    return forecast;
}

}  // namespace tbres
