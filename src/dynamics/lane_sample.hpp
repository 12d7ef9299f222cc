// What a sample of the lanes needs of each orbit, without the angles
// themselves: a critical angle's classifier uses only the angle's
// direction, so the directions of the mean longitude, the perihelion and
// the node are made from the state with products, square roots and
// divisions, lane by lane, where orbit_angles() would take four arc
// tangents. The formulas are orbit_angles()'s, in the orbit's plane with
// the axes that the reference x and y axes turn into when the plane is
// tilted about the node (so the node drops out of the mean longitude):
//   true longitude direction   (r.first, r.second) / |.|
//   perihelion direction       (e.first, e.second) / |.|, (1, 0) for e = 0
//   mean longitude             true longitude - (nu - E) - e sin E, with
//     nu - E twice the angle of the vector (1 + sqrt(1 - e^2) + e cos nu,
//     e sin nu), whose square gives its direction, and e sin E =
//     sqrt(1 - e^2) e sin nu / (1 + e cos nu), at most e < 1 in size,
//     turned by its sine and cosine series;
//   node direction             (-h_y, h_x) / |.|, (1, 0) in the reference plane.
// Orbits inclined 90 degrees or more are marked for the full elements.
#pragma once

#include "dynamics/lane_drift.hpp"
#include "dynamics/lane_group.hpp"
#include "dynamics/lane_pack.hpp"

namespace tbres::TBRES_LANES_NS {

namespace sample_detail {

// sin x and cos x for |x| <= 1 by their Taylor series to x^19 and x^20
// (Horner's rule in x^2; the first term left out is below 2e-20).
template <class P>
TBRES_LANES_INLINE void sine_cosine(const P& x, P& sine, P& cosine) {
    const P q = x * x;
    P s(-1.0 / 121645100408832000.0);  // -1/19!
    constexpr double sine_terms[] = {1.0 / 355687428096000.0,
                                     -1.0 / 1307674368000.0,
                                     1.0 / 6227020800.0,
                                     -1.0 / 39916800.0,
                                     1.0 / 362880.0,
                                     -1.0 / 5040.0,
                                     1.0 / 120.0,
                                     -1.0 / 6.0,
                                     1.0};
    for (const double term : sine_terms) {
        s = P(term) + q * s;
    }
    sine = x * s;
    P c(1.0 / 2432902008176640000.0);  // 1/20!
    constexpr double cosine_terms[] = {-1.0 / 6402373705728000.0,
                                       1.0 / 20922789888000.0,
                                       -1.0 / 87178291200.0,
                                       1.0 / 479001600.0,
                                       -1.0 / 3628800.0,
                                       1.0 / 40320.0,
                                       -1.0 / 720.0,
                                       1.0 / 24.0,
                                       -1.0 / 2.0,
                                       1.0};
    for (const double term : cosine_terms) {
        c = P(term) + q * c;
    }
    cosine = c;
}

// (x, y) / |(x, y)|, or (1, 0) where both are 0.
template <class P>
TBRES_LANES_INLINE void direction(const P& x, const P& y, P& cosine, P& sine) {
    const P length = sqrt(x * x + y * y);
    const auto some = length > P(0.0);
    const P inverse = P(1.0) / select(some, length, P(1.0));
    cosine = select(some, x * inverse, P(1.0));
    sine = select(some, y * inverse, P(0.0));
}

}  // namespace sample_detail

// The sample of the lanes of `live` at heliocentric state `s` about a
// centre of GM gm, into `out` from lane `first` on (lanes not live are left
// as they were).
template <class P>
void sample_lanes_at(double gm, const LaneState<P>& s, const typename P::Mask& live,
                     LaneSample& out, int first) {
    using namespace sample_detail;
    const P gm_lanes(gm);
    const P hx = s.y * s.vz - s.z * s.vy;
    const P hy = s.z * s.vx - s.x * s.vz;
    const P hz = s.x * s.vy - s.y * s.vx;
    const P h_norm = sqrt(hx * hx + hy * hy + hz * hz);
    const P inverse_h = P(1.0) / h_norm;
    const P px = inverse_h * hx;
    const P py = inverse_h * hy;
    const P pz = inverse_h * hz;
    const auto in_lanes = live && pz > P(0.0);

    const P radius = sqrt(s.x * s.x + s.y * s.y + s.z * s.z);
    const P v2 = s.vx * s.vx + s.vy * s.vy + s.vz * s.vz;
    const P rv = s.x * s.vx + s.y * s.vy + s.z * s.vz;

    const P w = P(1.0) / (P(1.0) + pz);
    const P fx = P(1.0) - px * px * w;
    const P fy = -px * py * w;
    const P fz = -px;
    const P sx = py * fz - pz * fy;
    const P sy = pz * fx - px * fz;
    const P sz = px * fy - py * fx;

    const P inverse_gm = P(1.0) / gm_lanes;
    const P radial = v2 - gm_lanes / radius;
    const P ex = inverse_gm * (radial * s.x - rv * s.vx);
    const P ey = inverse_gm * (radial * s.y - rv * s.vy);
    const P ez = inverse_gm * (radial * s.z - rv * s.vz);

    P theta_cos, theta_sin, varpi_cos, varpi_sin;
    direction(s.x * fx + s.y * fy + s.z * fz, s.x * sx + s.y * sy + s.z * sz, theta_cos, theta_sin);
    direction(ex * fx + ey * fy + ez * fz, ex * sx + ey * sy + ez * sz, varpi_cos, varpi_sin);

    const P e_cos = h_norm * h_norm / (gm_lanes * radius) - P(1.0);
    const P e_sin = rv * h_norm / (gm_lanes * radius);
    const P e2_left = P(1.0) - (ex * ex + ey * ey + ez * ez);
    const P root = sqrt(select(P(0.0) < e2_left, e2_left, P(0.0)));
    const P half_x = P(1.0) + root + e_cos;
    const P half_y = e_sin;
    const P half_2 = half_x * half_x + half_y * half_y;
    const P twice_cos = (half_x * half_x - half_y * half_y) / half_2;
    const P twice_sin = P(2.0) * half_x * half_y / half_2;
    P delta_sin, delta_cos;
    sine_cosine(root * e_sin / (P(1.0) + e_cos), delta_sin, delta_cos);
    const P centre_cos = twice_cos * delta_cos - twice_sin * delta_sin;
    const P centre_sin = twice_sin * delta_cos + twice_cos * delta_sin;
    const P lambda_cos = theta_cos * centre_cos + theta_sin * centre_sin;
    const P lambda_sin = theta_sin * centre_cos - theta_cos * centre_sin;

    P node_cos, node_sin;
    direction(-hy, hx, node_cos, node_sin);

    const auto put = [&](const P& value, double* into) {
        select(live, value, P::load(into + first)).store(into + first);
    };
    put(P(1.0) / (P(2.0) / radius - v2 / gm_lanes), out.a);
    put(lambda_cos, out.lambda_cos);
    put(lambda_sin, out.lambda_sin);
    put(varpi_cos, out.varpi_cos);
    put(varpi_sin, out.varpi_sin);
    put(node_cos, out.node_cos);
    put(node_sin, out.node_sin);
    put(select(in_lanes, P(0.0), P(1.0)), out.elements);
    put(select(live, P(1.0), P(0.0)), out.live);
    put(s.x, out.x);
    put(s.y, out.y);
    put(s.z, out.z);
    put(s.vx, out.vx);
    put(s.vy, out.vy);
    put(s.vz, out.vz);
}

}  // namespace tbres::TBRES_LANES_NS
