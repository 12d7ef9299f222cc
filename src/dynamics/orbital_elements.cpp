#include "dynamics/orbital_elements.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "core/constants.hpp"
#include "core/errors.hpp"
#include "core/value_text.hpp"

namespace tbres {

namespace {

// E - e sin E = M by Newton's method from a start that converges for every
// e < 1 (M for moderate e, pi beyond 0.8), to a correction of 1e-15; nothing
// when 100 passes leave a larger one (the core's solver, solve_kepler, flags
// the same as `failed`). That happens only within about 1e-15 of e = 1,
// where 1 - e cos E vanishes near E = 0 and rounding keeps the steps from
// settling: e = 1 - 1.1e-16, M = 1e-5.
std::optional<double> eccentric_anomaly(double e, double mean_anomaly) {
    const double M = std::remainder(mean_anomaly, two_pi);
    double E = e < 0.8 ? M : (M < 0.0 ? -0.5 * two_pi : 0.5 * two_pi);
    for (int pass = 0; pass < 100; ++pass) {
        const double dE = (E - e * std::sin(E) - M) / (1.0 - e * std::cos(E));
        E -= dE;
        if (std::fabs(dE) <= 1e-15) {
            return E;
        }
    }
    return std::nullopt;
}

void check_elements(const OrbitalElements& el) {
    const bool finite = std::isfinite(el.a) && std::isfinite(el.e) && std::isfinite(el.inc) &&
                        std::isfinite(el.node) && std::isfinite(el.argper) &&
                        std::isfinite(el.mean_anomaly);
    if (!finite) {
        throw InvalidInput("orbital elements must be finite numbers");
    }
    if (!(el.a > 0.0)) {
        throw InvalidInput("semi-major axis " + shortest_text(el.a) + " au is not above 0");
    }
    if (!(el.e >= 0.0 && el.e < 1.0)) {
        throw InvalidInput("eccentricity " + shortest_text(el.e) + " is outside [0, 1)");
    }
}

}  // namespace

double wrap_angle(double radians) {
    // Within a turn either side of 0 (every atan2) fmod would return the
    // angle itself: skip its cost.
    double r = std::fabs(radians) < two_pi ? radians : std::fmod(radians, two_pi);
    if (r < 0.0) {
        r += two_pi;
    }
    return r < two_pi ? r : 0.0;
}

double wrap_degrees(double degrees) {
    double r = std::fmod(degrees, 360.0);
    if (r < 0.0) {
        r += 360.0;
    }
    return r < 360.0 ? r : 0.0;
}

StateVector state_from_elements(double gm, const OrbitalElements& el) {
    check_elements(el);
    const std::optional<double> solved = eccentric_anomaly(el.e, el.mean_anomaly);
    if (!solved) {
        throw InvalidInput("Kepler's equation does not converge for eccentricity " +
                           shortest_text(el.e) + " and mean anomaly " +
                           shortest_text(el.mean_anomaly) +
                           " rad in 100 Newton passes: the orbit is too near a parabola");
    }
    const double E = *solved;
    const double cos_E = std::cos(E);
    const double sin_E = std::sin(E);
    const double root = std::sqrt(1.0 - el.e * el.e);
    const double n = std::sqrt(gm / (el.a * el.a * el.a));
    const double x = el.a * (cos_E - el.e);
    const double y = el.a * root * sin_E;
    const double speed = el.a * n / (1.0 - el.e * cos_E);
    const double vx = -speed * sin_E;
    const double vy = speed * root * cos_E;

    const double cn = std::cos(el.node), sn = std::sin(el.node);
    const double cw = std::cos(el.argper), sw = std::sin(el.argper);
    const double ci = std::cos(el.inc), si = std::sin(el.inc);
    const Vector3 p{cn * cw - sn * sw * ci, sn * cw + cn * sw * ci, sw * si};
    const Vector3 q{-cn * sw - sn * cw * ci, -sn * sw + cn * cw * ci, cw * si};
    return {x * p + y * q, vx * p + vy * q};
}

OrbitalElements elements_from_state(double gm, const StateVector& s) {
    const Vector3& r = s.position;
    const Vector3& v = s.velocity;
    const double radius = norm(r);
    const double v2 = dot(v, v);
    const Vector3 h = cross(r, v);
    const double h_norm = norm(h);
    const double h_plane = std::sqrt(h.x * h.x + h.y * h.y);

    OrbitalElements el{};
    el.a = 1.0 / (2.0 / radius - v2 / gm);
    const Vector3 ev = (1.0 / gm) * ((v2 - gm / radius) * r - dot(r, v) * v);
    el.e = norm(ev);
    el.inc = std::atan2(h_plane, h.z);
    el.node = h_plane > 0.0 ? wrap_angle(std::atan2(h.x, -h.y)) : 0.0;

    // The node's direction and the direction 90 degrees ahead of it in the
    // orbit's plane.
    const double cn = std::cos(el.node), sn = std::sin(el.node);
    const Vector3 ahead = (1.0 / h_norm) * Vector3{-h.z * sn, h.z * cn, h.x * sn - h.y * cn};
    const Vector3 node_dir{cn, sn, 0.0};
    const double argper = std::atan2(dot(ev, ahead), dot(ev, node_dir));
    const double latitude = std::atan2(dot(r, ahead), dot(r, node_dir));
    const double f = latitude - argper;
    const double E = std::atan2(std::sqrt(1.0 - el.e * el.e) * std::sin(f), el.e + std::cos(f));
    el.argper = wrap_angle(argper);
    el.mean_anomaly = wrap_angle(E - el.e * std::sin(E));
    return el;
}

OrbitAngles orbit_angles(double gm, const StateVector& state) {
    const Vector3& r = state.position;
    const Vector3& v = state.velocity;
    const Vector3 h = cross(r, v);
    const double h_norm = norm(h);
    const Vector3 pole = (1.0 / h_norm) * h;
    if (!(pole.z > 0.0)) {
        // Retrograde or polar: the equinoctial frame below is singular there.
        const OrbitalElements el = elements_from_state(gm, state);
        return {el.a, wrap_angle(el.node + el.argper + el.mean_anomaly),
                wrap_angle(el.node + el.argper), el.node};
    }
    const double radius = norm(r);
    const double v2 = dot(v, v);
    const double rv = dot(r, v);

    // The orbit's plane with the axes that the reference frame's x and y
    // axes turn into when the plane is tilted about the node: longitudes in
    // the plane are measured from its first axis.
    const double w = 1.0 / (1.0 + pole.z);
    const Vector3 first{1.0 - pole.x * pole.x * w, -pole.x * pole.y * w, -pole.x};
    const Vector3 second = cross(pole, first);

    // The true longitude, the eccentricity vector's longitude (the
    // perihelion), and the mean longitude from the true one less the
    // equation of the centre, written with e cos(nu) and e sin(nu) so that it
    // stays exact as e goes to 0.
    const Vector3 ev = (1.0 / gm) * ((v2 - gm / radius) * r - rv * v);
    const double true_longitude = std::atan2(dot(r, second), dot(r, first));
    const double perihelion = std::atan2(dot(ev, second), dot(ev, first));
    const double e_cos = h_norm * h_norm / (gm * radius) - 1.0;
    const double e_sin = rv * h_norm / (gm * radius);
    const double root = std::sqrt(std::max(0.0, 1.0 - dot(ev, ev)));
    const double centre = 2.0 * std::atan2(e_sin, 1.0 + root + e_cos) + root * e_sin / (1.0 + e_cos);
    const double node = std::sqrt(h.x * h.x + h.y * h.y) > 0.0 ? std::atan2(h.x, -h.y) : 0.0;
    return {1.0 / (2.0 / radius - v2 / gm), wrap_angle(true_longitude - centre),
            wrap_angle(perihelion), wrap_angle(node)};
}

}  // namespace tbres
