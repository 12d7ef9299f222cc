// How well the method's grid resolves a close approach: for about a thousand
// resonances of eight planet pairs whose orbits pass between 1e-3 and 1 au
// from a planet of their pair (terrestrial and giant planets, planar and
// inclined), drho on the method's grid (180 samples) beside drho on a grid
// four times as fine (720), with the distances of the orbit from both
// planets' orbits and the rule of grid_resolves() for each. The table it
// prints (tab-separated) and the summary after it are what the rule was
// chosen from:
//   build/release/bench/grid_reliability > reliability.tsv
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/close_approach.hpp"
#include "core/resonance_search.hpp"
#include "core/grid_reliability.hpp"
#include "core/strength_engine.hpp"

namespace tbres {
namespace {

struct Case {
    StrengthInput input;
    double moid1, moid2;
};

// The eccentricity that puts the perihelion (a > R) or the aphelion (a < R)
// `gap` au outside or inside the circle of radius R, or -1 when no orbit of
// that a does so.
double eccentricity_for(double a, double radius, double gap) {
    const double e = a > radius ? 1.0 - (radius + gap) / a : (radius - gap) / a - 1.0;
    return e >= 0.0 && e < 0.95 ? e : -1.0;
}

std::vector<Case> cases(const PlanetTable& planets) {
    const PlanetPair pairs[] = {{2, 3}, {3, 4}, {2, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {5, 7}};
    const double gaps[] = {1e-3, 2e-3, 5e-3, 1e-2, 2e-2, 5e-2, 0.1, 0.2, 0.5, 1.0};
    const double inclinations[] = {0.0, 2.0, 5.0, 10.0, 20.0, 35.0};
    std::vector<Case> found;
    for (const PlanetPair& pair : pairs) {
        const double r1 = planets.planet(pair.first).a;
        const double r2 = planets.planet(pair.second).a;
        const SearchResult list = search_resonances(
            SearchBounds{7.0, 4.0, {pair}, 0.6 * r1, 1.4 * r2}, planets);
        std::size_t taken = 0;
        for (std::size_t j = 0; j < list.resonances.size() && taken < 10; j += 2, ++taken) {
            const Resonance& r = list.resonances[j];
            for (const double gap : gaps) {
                for (const double radius : {r1, r2}) {
                    const double e = eccentricity_for(r.location, radius, gap);
                    if (e < 0.0) {
                        continue;
                    }
                    const double inc = inclinations[found.size() % 6];
                    const double argper = 37.0 * static_cast<double>(found.size() % 10);
                    const Orbit orbit{e, inc, argper};
                    found.push_back(Case{StrengthInput{r, r.location, orbit},
                                         circle_moid(r.location, e, inc, argper, r1),
                                         circle_moid(r.location, e, inc, argper, r2)});
                }
            }
        }
    }
    return found;
}

std::vector<double> strengths(const PlanetTable& planets, const std::vector<Case>& list,
                              std::int32_t samples) {
    std::vector<double> drho(list.size());
    StrengthEngine engine(0, StrengthGrid{samples, 36});
    engine.compute(
        planets, list.size(), [&](std::size_t job) { return list[job].input; },
        [&](std::size_t job, const StrengthInput&, const Strength& s) { drho[job] = s.drho; });
    return drho;
}

}  // namespace
}  // namespace tbres

int main() {
    using namespace tbres;
    const PlanetTable planets;
    const std::vector<Case> list = cases(planets);
    const std::vector<double> coarse = strengths(planets, list, 180);
    const std::vector<double> fine = strengths(planets, list, 720);
    std::printf("p1\tp2\tk0\tk1\tk2\ta\te\tinc\targper\tmoid1\tmoid2\tdrho_180\tdrho_720"
                "\tchange\treliable\n");
    std::size_t reliable = 0;
    double worst_reliable = 0.0;
    double worst_other = 0.0;
    for (std::size_t j = 0; j < list.size(); ++j) {
        const Case& c = list[j];
        const Resonance& r = c.input.resonance;
        const double change = std::fabs(coarse[j] - fine[j]) / std::fabs(fine[j]);
        const bool resolved = grid_resolves(c.input, {c.moid1, c.moid2}, 180);
        std::printf("%d\t%d\t%d\t%d\t%d\t%.6f\t%.6f\t%.1f\t%.1f\t%.3e\t%.3e\t%.6e\t%.6e"
                    "\t%.3e\t%s\n",
                    r.p1, r.p2, r.k0, r.k1, r.k2, r.location, c.input.orbit.e, c.input.orbit.inc,
                    c.input.orbit.argper, c.moid1, c.moid2, coarse[j], fine[j], change,
                    resolved ? "true" : "false");
        reliable += resolved ? 1 : 0;
        (resolved ? worst_reliable : worst_other) =
            std::max(resolved ? worst_reliable : worst_other, change);
    }
    std::printf("# %zu rows; %zu reliable, largest change %.3e; the others' largest %.3e\n",
                list.size(), reliable, worst_reliable, worst_other);
    return 0;
}
