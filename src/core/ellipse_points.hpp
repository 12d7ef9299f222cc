#pragma once

#include <cmath>
#include <cstdint>

#include "core/constants.hpp"
#include "core/kepler.hpp"
#include "core/strength_args.hpp"

namespace tbres {

// One of the small body's positions on its fixed Keplerian ellipse, in the
// frame of the strength (the node on the x axis, so varpi = w): heliocentric
// x, y, z (au) and the mean longitude lambda = w + M (radians, below 2 pi).
struct EllipsePoint {
    double x, y, z;
    double lambda;
};

// The body's N positions at the mean anomalies M = 0, h, ..., (N - 1) h,
// built by repeated addition of h = 2 pi / N (N = `samples`), given in
// order to visit(i, point); the true anomaly from the solver's eccentric
// anomaly, the radius a (1 - e cos E). Every strength, three-body or
// two-body, takes its body's positions from here, so they share the bits.
// Returns how many of the N Kepler solutions failed. args.argper lies
// within one turn either way (strength_args()), so lambda is reduced in at
// most two passes.
template <typename Visit>
std::int64_t visit_ellipse_points(const StrengthArgs& args, std::int32_t samples, Visit&& visit) {
    const double pi = two_pi * 0.5;
    const double h = two_pi / static_cast<double>(samples);
    const double w = args.argper;
    const double e = args.e;
    std::int64_t failures = 0;
    double M = -h;
    for (std::int32_t i = 0; i < samples; ++i) {
        M = M + h;
        double lambda = w + M;
        while (lambda > two_pi) {
            lambda = lambda - two_pi;
        }
        const KeplerSolution kepler = solve_kepler(e, M);
        M = kepler.reduced_M;
        if (kepler.failed) {
            failures = failures + 1;
        }
        const double cos_E = std::cos(kepler.E);
        double f = std::acos((cos_E - e) / (1.0 - e * cos_E));
        if (M > pi) {
            f = two_pi - f;
        }
        const double r = args.a * (1.0 - e * cos_E);
        const double u = w + f;
        const double x = r * std::cos(u);
        const double r_sin_u = r * std::sin(u);
        visit(i, EllipsePoint{x, r_sin_u * std::cos(args.inc), r_sin_u * std::sin(args.inc),
                              lambda});
    }
    return failures;
}

}  // namespace tbres
