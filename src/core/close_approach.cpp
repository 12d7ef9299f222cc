#include "core/close_approach.hpp"

#include "core/constants.hpp"
#include "core/errors.hpp"
#include "core/value_text.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

namespace tbres {

namespace {

constexpr int scan_steps = 512;
// Each step keeps 0.618 of the bracket: 70 steps leave less than 2e-14 rad of
// a bracket as wide as a whole turn.
constexpr int golden_steps = 70;

void require(bool ok, const char* what, double value) {
    if (!ok) {
        throw InvalidInput(std::string("circle_moid: ") + what + ", got " +
                                    shortest_text(value));
    }
}

double radians(double degrees) { return degrees * degree; }

// The ellipse with its orientation, and the circle it is measured against.
struct Geometry {
    double a, e, b;  // semi-axes (au) and eccentricity
    double cos_w, sin_w, cos_i, sin_i;
    double radius;  // the circle's radius, au

    // Distance from the circle of the ellipse's point at eccentric anomaly E.
    // In the orbit's plane the point is (a(cos E - e), b sin E) from the Sun
    // with the perihelion on the first axis; the position moves by at most
    // a*dE for a change dE, so E is a well-conditioned variable to refine in.
    double at(double E) const {
        const double x = a * (std::cos(E) - e);
        const double y = b * std::sin(E);
        const double along_node = x * cos_w - y * sin_w;
        const double across_node = x * sin_w + y * cos_w;
        const double X = along_node;
        const double Y = across_node * cos_i;
        const double Z = across_node * sin_i;
        const double off_circle = std::sqrt(X * X + Y * Y) - radius;
        return std::sqrt(off_circle * off_circle + Z * Z);
    }

    // The eccentric anomaly of the point whose tangent has turned by psi from
    // the perihelion's: tan E = (b/a) tan psi. Equal steps of psi crowd
    // around both apses, where the ellipse turns fastest.
    double turned(double psi) const { return std::atan2(b * std::sin(psi), a * std::cos(psi)); }
};

// The smallest value golden-section search finds for g.at on [lo, hi].
double golden_minimum(const Geometry& g, double lo, double hi) {
    const double ratio = (3.0 - std::sqrt(5.0)) * 0.5;
    double x1 = lo + ratio * (hi - lo);
    double x2 = hi - ratio * (hi - lo);
    double d1 = g.at(x1);
    double d2 = g.at(x2);
    for (int step = 0; step < golden_steps; ++step) {
        if (d1 <= d2) {
            hi = x2;
            x2 = x1;
            d2 = d1;
            x1 = lo + ratio * (hi - lo);
            d1 = g.at(x1);
        } else {
            lo = x1;
            x1 = x2;
            d1 = d2;
            x2 = hi - ratio * (hi - lo);
            d2 = g.at(x2);
        }
    }
    return std::min(d1, d2);
}

// The smallest distance over a scan of the ellipse at equal steps of a
// parameter t whose eccentric anomaly is to_E(t) (increasing, one turn onto
// one turn): every local minimum of the scan is refined in E between its
// two neighbours.
template <class ToE>
double scanned_minimum(const Geometry& g, const ToE& to_E) {
    const double step = two_pi / scan_steps;
    std::array<double, scan_steps> E;
    std::array<double, scan_steps> d;
    for (int j = 0; j < scan_steps; ++j) {
        E[j] = to_E(step * j);
        d[j] = g.at(E[j]);
    }
    double best = *std::min_element(d.begin(), d.end());
    for (int j = 0; j < scan_steps; ++j) {
        const int before = (j + scan_steps - 1) % scan_steps;
        const int after = (j + 1) % scan_steps;
        if (d[j] <= d[before] && d[j] <= d[after]) {
            const double lo = E[before];
            const double hi = E[after] < lo ? E[after] + two_pi : E[after];
            best = std::min(best, golden_minimum(g, lo, hi));
        }
    }
    return best;
}

double planar_gap(double a, double e, double radius) {
    const double perihelion = a * (1.0 - e);
    const double aphelion = a * (1.0 + e);
    if (radius < perihelion) {
        return perihelion - radius;
    }
    if (radius > aphelion) {
        return radius - aphelion;
    }
    return 0.0;
}

}  // namespace

double circle_moid(double a, double e, double inc_deg, double argper_deg, double radius) {
    require(std::isfinite(a) && a > 0.0, "the semi-major axis must be positive and finite", a);
    require(e >= 0.0 && e < 1.0, "the eccentricity must be in [0, 1)", e);
    require(std::isfinite(inc_deg), "the inclination must be finite", inc_deg);
    require(std::isfinite(argper_deg), "the argument of perihelion must be finite", argper_deg);
    require(std::isfinite(radius) && radius > 0.0,
            "the circle's radius must be positive and finite", radius);
    if (std::fmod(inc_deg, 180.0) == 0.0) {
        return planar_gap(a, e, radius);
    }
    const double w = radians(argper_deg);
    const double i = radians(inc_deg);
    const Geometry g{a, e, a * std::sqrt((1.0 - e) * (1.0 + e)), std::cos(w), std::sin(w),
                     std::cos(i), std::sin(i), radius};
    // Both scans' anomalies lie in [-pi, pi] and jump back by 2 pi at the aphelion.
    const double evenly = scanned_minimum(g, [](double t) { return t - (two_pi * 0.5); });
    const double at_apses = scanned_minimum(g, [&g](double psi) { return g.turned(psi); });
    return std::min(evenly, at_apses);
}

}  // namespace tbres
