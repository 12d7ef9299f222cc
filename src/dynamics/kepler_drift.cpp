#include "dynamics/kepler_drift.hpp"

#include <cfloat>
#include <cmath>

#include "core/constants.hpp"

namespace tbres {

namespace {

constexpr std::int32_t halley_iterations = 12;
constexpr double convergence = 4.0 * DBL_EPSILON;

// The series' coefficients (-1)^k / (2k + 2)! of c2 and (-1)^k / (2k + 3)! of
// c3, k = 0 .. 6.
constexpr double c2_series[] = {1.0 / 2.0,         -1.0 / 24.0,          1.0 / 720.0,
                                -1.0 / 40320.0,    1.0 / 3628800.0,      -1.0 / 479001600.0,
                                1.0 / 87178291200.0};
constexpr double c3_series[] = {1.0 / 6.0,          -1.0 / 120.0,          1.0 / 5040.0,
                                -1.0 / 362880.0,    1.0 / 39916800.0,      -1.0 / 6227020800.0,
                                1.0 / 1307674368000.0};

struct OrbitStart {
    double gm;
    double r0;
    double inverse_r0;
    double eta;
    double beta;
    double t;
};

// The universal functions G_k(s) = s^k c_k(beta s^2), k = 0..3, at one s,
// and the universal Kepler equation there.
struct KeplerTerms {
    double g0, g1, g2, g3;
    double F;        // time at s minus the time wanted
    double radius;   // |r(s)| = F'(s)
    double dradius;  // F''(s)
};

KeplerTerms terms_from(const OrbitStart& o, double g0, double g1, double g2, double g3) {
    KeplerTerms k{g0, g1, g2, g3, 0.0, 0.0, 0.0};
    k.F = o.r0 * g1 + o.eta * g2 + o.gm * g3 - o.t;
    k.radius = o.r0 * g0 + o.eta * g1 + o.gm * g2;
    k.dradius = o.eta * g0 + (o.gm - o.beta * o.r0) * g1;
    return k;
}

KeplerTerms terms_at(const OrbitStart& o, double s) {
    const StumpffValues c = stumpff(o.beta * s * s);
    const double s2 = s * s;
    return terms_from(o, c.c0, s * c.c1, s2 * c.c2, s2 * s * c.c3);
}

// The terms at s + d from those at s, by Taylor's series to d^3 with
// dG_k/ds = G_(k-1) and G_(-1) = -beta G_1.
KeplerTerms terms_moved(const OrbitStart& o, const KeplerTerms& k, double d) {
    const double d2 = 0.5 * d * d;
    const double d3 = d * d2 * (1.0 / 3.0);
    const double b = o.beta;
    return terms_from(o, k.g0 - b * (d * k.g1 + d2 * k.g0 - d3 * b * k.g1),
                      k.g1 + d * k.g0 - b * (d2 * k.g1 + d3 * k.g0),
                      k.g2 + d * k.g1 + d2 * k.g0 - d3 * b * k.g1,
                      k.g3 + d * k.g2 + d2 * k.g1 + d3 * k.g0);
}

// Whether the Halley step d from s leaves an error below rounding, so that
// the terms moved by d serve without another solution. Halley's error after
// the step is about |F2^2 / (4 F1^2) - F3 / (6 F1)| |d|^3 (F1, F2, F3 the
// first three derivatives of F; counted twice, for safety), and the first
// terms the moved series leaves out are below beta s^2 (d / s)^4 / 4 of each
// G_k; both must be below 1e-16 of |s|.
bool halley_step_final(const OrbitStart& o, const KeplerTerms& k, double s, double d) {
    const double ad = std::fabs(d);
    const double as = std::fabs(s);
    if (!(ad <= 1e-4 * as)) {
        return false;
    }
    const double third = (o.gm - o.beta * o.r0) * k.g0 - o.eta * o.beta * k.g1;
    const double q = k.dradius / k.radius;
    const double constant = std::fabs(0.25 * q * q - third / (6.0 * k.radius));
    return 2.0 * constant * ad * ad * ad <= 1e-16 * as;
}

// The series of s(t) to third order: ds/dt = 1/r, with r' = eta/r and
// eta' = gm/r - beta.
double series_guess(const OrbitStart& o) {
    const double u = o.inverse_r0;
    const double u3 = u * u * u;
    const double t = o.t;
    const double second = -0.5 * o.eta * u3;
    const double third = (3.0 * o.eta * o.eta * u * u - (o.gm * u - o.beta)) * u3 * (1.0 / 6.0);
    return t * u + t * t * (second + t * third);
}

// Bisection of [lo, hi] down to adjacent doubles; F(lo) <= 0 <= F(hi).
double bisect(const OrbitStart& o, double lo, double hi, std::int32_t& iterations) {
    for (;;) {
        const double mid = 0.5 * (lo + hi);
        if (!(mid > lo && mid < hi)) {
            return mid;
        }
        ++iterations;
        if (terms_at(o, mid).F < 0.0) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
}

}  // namespace

StumpffValues stumpff(double z) {
    if (z >= 1.0) {
        const double x = std::sqrt(z);
        const double cos_x = std::cos(x);
        const double sin_x = std::sin(x);
        return {cos_x, sin_x / x, (1.0 - cos_x) / z, (x - sin_x) / (z * x)};
    }
    int halvings = 0;
    while (std::fabs(z) > 0.1) {
        z *= 0.25;
        ++halvings;
    }
    double c2 = c2_series[6];
    double c3 = c3_series[6];
    for (int k = 5; k >= 0; --k) {
        c2 = c2_series[k] + z * c2;
        c3 = c3_series[k] + z * c3;
    }
    StumpffValues c{1.0 - z * c2, 1.0 - z * c3, c2, c3};
    for (; halvings > 0; --halvings) {
        c.c3 = (c.c2 + c.c0 * c.c3) * 0.25;
        c.c2 = c.c1 * c.c1 * 0.5;
        c.c1 = c.c0 * c.c1;
        c.c0 = 2.0 * c.c0 * c.c0 - 1.0;
    }
    return c;
}

DriftReport kepler_drift(double gm, StateVector& state, double dt) {
    const Vector3 r0v = state.position;
    const Vector3 v0v = state.velocity;
    OrbitStart o{gm, norm(r0v), 0.0, dot(r0v, v0v), 0.0, dt};
    o.inverse_r0 = 1.0 / o.r0;
    o.beta = 2.0 * gm * o.inverse_r0 - dot(v0v, v0v);
    if (!(o.beta > 0.0) || !std::isfinite(o.beta) || !std::isfinite(dt)) {
        return {false, 0};
    }

    // Whole periods change nothing. (|t| >= P is compared as
    // t^2 beta^3 >= (2 pi gm)^2, which needs no root.)
    const double beta_cubed = o.beta * o.beta * o.beta;
    const double turn = two_pi * gm;
    const double sqrt_beta = std::sqrt(o.beta);
    if (o.t * o.t * beta_cubed >= turn * turn) {
        o.t = std::fmod(o.t, turn / (o.beta * sqrt_beta));
    }
    const double s_period = two_pi / sqrt_beta;
    double lo = o.t >= 0.0 ? 0.0 : -s_period;
    double hi = o.t >= 0.0 ? s_period : 0.0;

    const bool short_step = o.t * o.t * beta_cubed < 0.04 * turn * turn;
    double s = short_step ? series_guess(o) : o.beta * o.t / gm;
    if (!(s > lo && s < hi)) {
        s = 0.5 * (lo + hi);
    }
    DriftReport report{true, 0};
    KeplerTerms k{};
    bool converged = false;
    while (report.iterations < halley_iterations) {
        ++report.iterations;
        k = terms_at(o, s);
        if (k.F < 0.0) {
            lo = s;
        } else {
            hi = s;
        }
        const double ds = -k.F * k.radius / (k.radius * k.radius - 0.5 * k.F * k.dradius);
        if (std::fabs(ds) <= convergence * std::fabs(s)) {
            converged = true;
            break;
        }
        if (halley_step_final(o, k, s, ds)) {
            k = terms_moved(o, k, ds);
            converged = true;
            break;
        }
        s += ds;
        if (!(s > lo && s < hi)) {
            s = 0.5 * (lo + hi);
        }
    }
    if (!converged) {
        k = terms_at(o, bisect(o, lo, hi, report.iterations));
    }

    const double inverse_r = 1.0 / k.radius;
    const double f_minus_1 = -gm * k.g2 * o.inverse_r0;
    const double g = o.t - gm * k.g3;
    const double fdot = -gm * k.g1 * o.inverse_r0 * inverse_r;
    const double gdot_minus_1 = -gm * k.g2 * inverse_r;
    state.position = r0v + (f_minus_1 * r0v + g * v0v);
    state.velocity = v0v + (fdot * r0v + gdot_minus_1 * v0v);
    return report;
}

}  // namespace tbres
