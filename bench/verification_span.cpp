// The librating zones of the strongest Jupiter-Saturn resonances of the main
// belt (2.1-3.3 au, p <= 16, q <= 3, at e = 0.1, i = 5 deg, argper = 0):
// each verified on a grid of starting a and sigma, with its strength beside
// the zone's measured width, centre and the ratio of the width to the
// pendulum scale sqrt(a^3 drho). The measurement behind default_a_span(),
// and with --halve-step yes the check that the step changes no verdict
// (each grid again at half the step, with the particles whose verdict
// changed counted and listed):
//   build/release/bench/verification_span [--top 13] [--years 1e5]
//       [--step 0.05] [--span AU|default] [--a-points 81] [--sigma-points 8]
//       [--model circular|circular-interacting|solar-system] [--halve-step yes]
// Prints one tab-separated row per resonance and a summary line.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/resonance_search.hpp"
#include "core/strength.hpp"
#include "dynamics/default_a_span.hpp"
#include "dynamics/solar_system_fit.hpp"
#include "dynamics/verification_grid.hpp"

namespace tbres {
namespace {

struct Options {
    std::size_t top = 13;
    double years = 1e5;
    double step = 0.05;
    double span = 0.0;  // 0: default_a_span()
    std::int32_t a_points = 81;
    std::int32_t sigma_points = 8;
    PlanetModel model = PlanetModel::circular;
    bool halve_step = false;
};

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const char* value = argv[i + 1];
        if (name == "--top") {
            o.top = std::strtoul(value, nullptr, 10);
        } else if (name == "--years") {
            o.years = std::strtod(value, nullptr);
        } else if (name == "--step") {
            o.step = std::strtod(value, nullptr);
        } else if (name == "--span") {
            o.span = std::strcmp(value, "default") == 0 ? 0.0 : std::strtod(value, nullptr);
        } else if (name == "--a-points") {
            o.a_points = std::atoi(value);
        } else if (name == "--sigma-points") {
            o.sigma_points = std::atoi(value);
        } else if (name == "--model") {
            o.model = planet_model_named(value).value_or(PlanetModel::circular);
        } else if (name == "--halve-step") {
            o.halve_step = std::strcmp(value, "yes") == 0;
        } else {
            std::fprintf(stderr, "unknown option %s\n", name.c_str());
            std::exit(2);
        }
    }
    return o;
}

struct Candidate {
    Resonance resonance;
    double drho;
};

std::vector<Candidate> strongest(const PlanetTable& planets, const Orbit& orbit, std::size_t top) {
    const SearchResult found = search_resonances({16.0, 3.0, {{5, 6}}, 2.1, 3.3}, planets);
    std::vector<Candidate> list;
    for (const Resonance& r : found.resonances) {
        list.push_back({r, compute_strength(planets, StrengthInput{r, r.location, orbit}).drho});
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const Candidate& x, const Candidate& y) { return x.drho > y.drho; });
    list.resize(std::min(top, list.size()));
    return list;
}

}  // namespace
}  // namespace tbres

int main(int argc, char** argv) {
    using namespace tbres;
    const Options options = parse(argc, argv);
    const PlanetTable planets;
    const Orbit orbit{0.1, 5.0, 0.0};
    ParticleIntegrator integrator;
    std::printf("k0\tk1\tk2\tlocation\tq\tdrho\tscale\tspan\tlibrating\twidth\tratio\tcentre_sigma"
                "\tcentre_shift\tgrid_centre\ta_min\ta_max\tat_edge\tseconds%s\n",
                options.halve_step ? "\tchanged_at_half_step" : "");
    double lowest = 1e300;
    double highest = 0.0;
    for (const Candidate& c : strongest(planets, orbit, options.top)) {
        VerificationSettings s;
        s.resonance = c.resonance;
        s.orbit = orbit;
        s.a_span = options.span > 0.0 ? options.span
                                      : default_a_span(planets, c.resonance, orbit, options.model);
        s.a_points = options.a_points;
        s.sigma_points = options.sigma_points;
        s.model = options.model;
        s.run.years = options.years;
        s.run.step_years = options.step;
        const auto start = std::chrono::steady_clock::now();
        const std::size_t count =
            static_cast<std::size_t>(s.a_points) * static_cast<std::size_t>(s.sigma_points);
        const VerificationGrid grid = verification_grid(planets, s);
        const std::vector<VerificationRow> rows = verify_particles(integrator, grid, s, 0, count);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const VerificationSummary sum = summarise(rows);
        const double a = c.resonance.location;
        const double centre = grid.centre;
        const double scale = std::sqrt(a * a * a * c.drho);
        const double width = sum.width.value_or(0.0);
        const double edge_low = centre - s.a_span;
        const double edge_high = centre + s.a_span;
        const bool at_edge = sum.a_min && (*sum.a_min <= edge_low || *sum.a_max >= edge_high);
        if (sum.librating_particles > 1) {
            lowest = std::min(lowest, width / scale);
            highest = std::max(highest, width / scale);
        }
        std::string changed;
        if (options.halve_step) {
            VerificationSettings half = s;
            half.run.step_years = 0.5 * s.run.step_years;
            const std::vector<VerificationRow> fine =
                verify_particles(integrator, verification_grid(planets, half), half, 0, count);
            int flips = 0;
            std::string which;
            for (std::size_t i = 0; i < count; ++i) {
                if (fine[i].librating != rows[i].librating) {
                    ++flips;
                    char point[64];
                    std::snprintf(point, sizeof point, " %.6f/%.0f%s", rows[i].a0, rows[i].sigma0,
                                  rows[i].librating ? "L" : "C");
                    which += point;
                }
            }
            changed.push_back('\t');
            changed.append(std::to_string(flips)).append(which);
        }
        std::printf("%d\t%d\t%d\t%.6f\t%lld\t%.4e\t%.4f\t%.5f\t%lld\t%.5f\t%.4f\t%.1f\t%.2e\t%.6f"
                    "\t%.5f\t%.5f\t%s\t%.1f%s\n",
                    c.resonance.k0, c.resonance.k1, c.resonance.k2, a,
                    static_cast<long long>(order(c.resonance)), c.drho, scale, s.a_span,
                    static_cast<long long>(sum.librating_particles), width, width / scale,
                    sum.centre_sigma.value_or(-1.0), sum.centre_a ? *sum.centre_a - a : 0.0, centre,
                    sum.a_min.value_or(0.0), sum.a_max.value_or(0.0), at_edge ? "yes" : "no",
                    seconds, changed.c_str());
        std::fflush(stdout);
    }
    std::printf("# width / sqrt(a^3 drho) over the resonances with a zone: %.4f to %.4f\n", lowest,
                highest);
    return 0;
}
