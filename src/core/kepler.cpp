#include "core/kepler.hpp"

#include <cmath>

#include "core/constants.hpp"

namespace tbres {

namespace {

constexpr double tolerance = 1e-11;
constexpr std::int32_t pass_limit = 20;
constexpr std::int32_t scan_levels = 3;
constexpr std::int32_t step_limit = 100;

// One pass of stage 1 from E_old: the mean of the Newton estimate and a
// second estimate that corrects for the curvature of the sine.
double averaged_newton(double e, double M, double E_old) {
    const double s = std::sin(E_old);
    const double c = std::cos(E_old);
    const double delta = (E_old - e * s - M) / (1.0 - e * c);
    return ((E_old - delta) + (E_old - delta / (1.0 - e * s * delta))) * 0.5;
}

// x - y*q with q the quotient x/y rounded toward zero, each step rounded
// as a double: the result keeps the sign of x.
double truncating_remainder(double x, double y) {
    double quotient = x / y;
    quotient = quotient >= 0.0 ? std::floor(quotient) : -std::floor(-quotient);
    return x - y * quotient;
}

double kepler_residual(double e, double M, double x) { return x - e * std::sin(x) - M; }

// Stage 2: refines a bracket of the root from -2*pi on three grids. Returns
// the point past the sign change of the finest grid, or `failed` when a level
// runs out of steps (E is then left to the caller).
KeplerSolution bracketing_scan(double e, double M) {
    const double base_step = two_pi / 10.0;
    double x0 = -two_pi;
    double x1 = x0;
    double divisor = 1.0;
    std::int32_t count = 0;
    for (std::int32_t level = 0; level < scan_levels; ++level) {
        const double step = base_step / divisor;
        double f0 = kepler_residual(e, M, x0);
        count = 0;
        for (;;) {
            x1 = x0 + step;
            count = count + 1;
            if (count > step_limit) {
                return KeplerSolution{0.0, count, M, true};
            }
            const double f1 = kepler_residual(e, M, x1);
            if (!(f0 * f1 > 0.0)) {
                break;
            }
            x0 = x1;
            f0 = f1;
        }
        divisor = divisor * 10.0;
    }
    return KeplerSolution{x1, count, M, false};
}

}  // namespace

KeplerSolution solve_kepler(double e, double M) {
    M = truncating_remainder(M, two_pi);
    double E = M;
    std::int32_t count = 0;
    for (;;) {
        const double E_old = E;
        E = averaged_newton(e, M, E_old);
        count = count + 1;
        if (count > pass_limit) {
            KeplerSolution scan = bracketing_scan(e, M);
            if (scan.failed) {
                scan.E = E;
            }
            return scan;
        }
        if (!(std::fabs(E - E_old) > tolerance)) {
            return KeplerSolution{E, count, M, false};
        }
    }
}

}  // namespace tbres
