// How well the method's grid resolves a close approach in a two-body
// strength: for the two-body resonances of Mars, Jupiter, Saturn and Neptune
// (max p 7, max q 4, located from 0.6 to 1.6 times the planet's a) at
// eccentricities that put the orbit between 1e-3 and 1 au from the planet's
// circle, planar and inclined, drho on the method's grid (180 mean
// anomalies) beside drho on 720, with the distance from the planet's orbit
// and the rule of two_body_grid_resolves() for each. It prints the largest
// relative change among the rows the rule accepts and among those it
// refuses, and how many of each:
//   build/release/bench/two_body_reliability
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/close_approach.hpp"
#include "core/grid_reliability.hpp"
#include "core/strength.hpp"
#include "core/two_body_search.hpp"

namespace tbres {
namespace {

// The eccentricity that puts the perihelion (a > R) or the aphelion (a < R)
// `gap` au outside or inside the circle of radius R, or -1 when none does.
double eccentricity_for(double a, double radius, double gap) {
    const double e = a > radius ? 1.0 - (radius + gap) / a : (radius - gap) / a - 1.0;
    return e >= 0.0 && e < 0.95 ? e : -1.0;
}

int run() {
    const PlanetTable planets;
    const double gaps[] = {1e-3, 3e-3, 1e-2, 3e-2, 0.1, 0.3, 1.0};
    const double inclinations[] = {0.0, 5.0, 20.0};
    double worst_accepted = 0.0;
    double worst_refused = 0.0;
    int accepted = 0;
    int refused = 0;
    int count = 0;
    for (const std::int32_t planet : {4, 5, 6, 8}) {
        const double radius = planets.planet(planet).a;
        const TwoBodyBounds bounds{7.0, 4.0, {planet}, 0.6 * radius, 1.6 * radius};
        for (const Resonance& r : search_two_body(bounds, planets).resonances) {
            for (const double gap : gaps) {
                const double e = eccentricity_for(r.location, radius, gap);
                if (e < 0.0) {
                    continue;
                }
                const double inc = inclinations[count % 3];
                const double argper = 37.0 * static_cast<double>(count % 10);
                ++count;
                const StrengthInput input{r, r.location, Orbit{e, inc, argper}};
                const double coarse = compute_strength(planets, input).drho;
                const double fine = compute_strength(planets, input, StrengthGrid{720, 36}).drho;
                const double change = std::fabs(coarse - fine) / std::fabs(fine);
                const CloseApproaches approaches = close_approaches(planets, input);
                const bool resolved = two_body_grid_resolves(planets, input, approaches, 180);
                std::printf("%d\t%d\t%d\t%.6f\t%.3f\t%.3f\t%.3g\t%.3g\t%d\n", planet, r.k0, r.k1,
                            r.location, e, inc, approaches.moid1, change, resolved ? 1 : 0);
                if (resolved) {
                    ++accepted;
                    worst_accepted = std::max(worst_accepted, change);
                } else {
                    ++refused;
                    worst_refused = std::max(worst_refused, change);
                }
            }
        }
    }
    std::printf("# %d accepted, largest change %.3g; %d refused, largest change %.3g\n", accepted,
                worst_accepted, refused, worst_refused);
    return 0;
}

}  // namespace
}  // namespace tbres

int main() { return tbres::run(); }
