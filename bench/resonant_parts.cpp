// What rho(sigma) weighs and what the dynamics weighs: for the strongest
// resonances of a region, the strength's S = G1.F12 + G2.F21 + 2 H1.H2
// averaged part by part (the body's part 2 H1.H2 and the planets' parts
// G1.F12, G2.F21, in rho's units), beside the resonant term's three parts
// (in (k au/day)^2), each as its half range over sigma and the sigma of its
// maximum:
//   build/release/bench/resonant_parts [--pair 5,6] [--a-range 2.1,3.3]
//       [--top 20] [--e 0.1] [--inc 5] [--argper 0]
// Prints one tab-separated row per resonance. The strength's parts are
// averaged on the method's grid (180 mean anomalies x 180 longitudes of the
// first planet x |k2| of the second) with plain loops: their sum is rho(sigma)
// to rounding, not to the bit.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/constants.hpp"
#include "core/errors.hpp"
#include "core/kepler.hpp"
#include "core/resonance_search.hpp"
#include "core/resonant_term.hpp"
#include "core/strength.hpp"

namespace tbres {
namespace {

struct Options {
    PlanetPair pair{5, 6};
    double a_min = 2.1;
    double a_max = 3.3;
    std::size_t top = 20;
    Orbit orbit{0.1, 5.0, 0.0};
};

[[noreturn]] void usage(const std::string& what) {
    std::fprintf(stderr, "resonant_parts: %s\n", what.c_str());
    std::exit(2);
}

double number(const std::string& option, const char* text) {
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || *end != '\0' || !std::isfinite(value)) {
        usage(option + ": '" + text + "' is not a number");
    }
    return value;
}

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; i += 2) {
        const std::string name = argv[i];
        if (i + 1 >= argc) {
            usage(name + " needs a value");
        }
        const char* value = argv[i + 1];
        char rest = '\0';
        if (name == "--pair") {
            if (std::sscanf(value, "%d,%d%c", &o.pair.first, &o.pair.second, &rest) != 2) {
                usage(name + ": '" + value + "' is not two planet numbers P1,P2");
            }
        } else if (name == "--a-range") {
            if (std::sscanf(value, "%lf,%lf%c", &o.a_min, &o.a_max, &rest) != 2) {
                usage(name + ": '" + value + "' is not two numbers A,B");
            }
        } else if (name == "--top") {
            o.top = static_cast<std::size_t>(number(name, value));
        } else if (name == "--e") {
            o.orbit.e = number(name, value);
        } else if (name == "--inc") {
            o.orbit.inc = number(name, value);
        } else if (name == "--argper") {
            o.orbit.argper = number(name, value);
        } else {
            usage("unknown option " + name);
        }
    }
    return o;
}

using Vec = std::array<double, 3>;

// Planet j's acceleration on a body at r (direct and indirect) and the
// gradient of its disturbing function with respect to its own position p.
Vec pull(const Vec& r, const Vec& p, double c) {
    const double dx = p[0] - r[0], dy = p[1] - r[1], dz = p[2] - r[2];
    const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
    const double d3 = d * d * d, c3 = c * c * c;
    return {dx / d3 - p[0] / c3, dy / d3 - p[1] / c3, dz / d3 - p[2] / c3};
}

Vec gradient(const Vec& r, const Vec& p, double c) {
    const double dx = r[0] - p[0], dy = r[1] - p[1], dz = r[2] - p[2];
    const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
    const double d3 = d * d * d, c3 = c * c * c, c5 = c3 * c * c;
    const double rp = r[0] * p[0] + r[1] * p[1] + r[2] * p[2];
    return {dx / d3 - r[0] / c3 + 3.0 * p[0] * rp / c5, dy / d3 - r[1] / c3 + 3.0 * p[1] * rp / c5,
            dz / d3 - r[2] / c3 + 3.0 * p[2] * rp / c5};
}

double dot(const Vec& u, const Vec& v) { return u[0] * v[0] + u[1] * v[1] + u[2] * v[2]; }

// The strength's three parts at 36 sigma, scaled as rho is.
struct StrengthParts {
    std::vector<double> body, first_planet, second_planet;
};

StrengthParts strength_parts(const PlanetTable& planets, const Resonance& r, const Orbit& orbit) {
    constexpr int n = 180;
    constexpr int sigmas = 36;
    const Planet& p1 = planets.planet(r.p1);
    const Planet& p2 = planets.planet(r.p2);
    const double a = r.location, e = orbit.e, w = orbit.argper * degree, inc = orbit.inc * degree;
    const double ks = r.k0 + r.k1 + r.k2;
    const int branches = std::abs(r.k2);
    const double scale = 0.5 * a * p1.a * p2.a * std::pow(two_pi / gaussian_constant, 2) /
                         (180.0 * 180.0) * p1.mass * p2.mass / branches / (double(n) * n);
    StrengthParts out{std::vector<double>(sigmas), std::vector<double>(sigmas),
                      std::vector<double>(sigmas)};
    for (int j = 0; j < sigmas; ++j) {
        const double sigma = two_pi * j / sigmas;
        double body = 0.0, first = 0.0, second = 0.0;
        for (int im = 0; im < n; ++im) {
            const double mean_anomaly = two_pi * im / n;
            const double E = solve_kepler(e, mean_anomaly).E;
            const double x = a * (std::cos(E) - e), y = a * std::sqrt(1.0 - e * e) * std::sin(E);
            const double along = x * std::cos(w) - y * std::sin(w);
            const double across = x * std::sin(w) + y * std::cos(w);
            const Vec body_at{along, across * std::cos(inc), across * std::sin(inc)};
            for (int il = 0; il < n; ++il) {
                const double l1 = two_pi * il / n;
                const Vec r1{p1.a * std::cos(l1), p1.a * std::sin(l1), 0.0};
                const Vec h1 = pull(body_at, r1, p1.a), g1 = gradient(body_at, r1, p1.a);
                const double l20 = (ks * w + sigma - r.k0 * (w + mean_anomaly) - r.k1 * l1) / r.k2;
                for (int b = 0; b < branches; ++b) {
                    const double l2 = l20 + two_pi * b / branches;
                    const Vec r2{p2.a * std::cos(l2), p2.a * std::sin(l2), 0.0};
                    const Vec h2 = pull(body_at, r2, p2.a), g2 = gradient(body_at, r2, p2.a);
                    body += 2.0 * dot(h1, h2);
                    first += dot(g1, pull(r1, r2, p2.a));
                    second += dot(g2, pull(r2, r1, p1.a));
                }
            }
        }
        out.body[j] = scale * body;
        out.first_planet[j] = scale * first;
        out.second_planet[j] = scale * second;
    }
    return out;
}

// Half range and the sigma (degrees) of the largest sample.
struct Shape {
    double half_range;
    double peak;
};

Shape shape(const std::vector<double>& v) {
    const auto [low, high] = std::minmax_element(v.begin(), v.end());
    return {0.5 * (*high - *low), 360.0 * double(high - v.begin()) / double(v.size())};
}

Shape shape(const SigmaSeries& series) {
    ResonantTerm term{};
    term.body = series;
    std::vector<double> v(360);
    for (int j = 0; j < 360; ++j) {
        v[j] = resonant_term_value(term, PlanetCoupling::fixed_circles, j);
    }
    return shape(v);
}

}  // namespace
}  // namespace tbres

int run(const tbres::Options& o) {
    using namespace tbres;
    const PlanetTable planets;
    const SearchResult found = search_resonances({16.0, 3.0, {o.pair}, o.a_min, o.a_max}, planets);
    std::vector<std::pair<double, Resonance>> list;
    for (const Resonance& r : found.resonances) {
        list.push_back({compute_strength(planets, StrengthInput{r, r.location, o.orbit}).drho, r});
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& x, const auto& y) { return x.first > y.first; });
    list.resize(std::min(o.top, list.size()));
    std::printf("k0\tk1\tk2\tlocation\tdrho\t"
                "rho_body\tpeak\trho_planet1\tpeak\trho_planet2\tpeak\t"
                "term_body\tpeak\tterm_planet1\tpeak\tterm_planet2\tpeak\n");
    for (const auto& [drho, r] : list) {
        const StrengthParts s = strength_parts(planets, r, o.orbit);
        const ResonantTerm t = compute_resonant_term(planets, StrengthInput{r, r.location, o.orbit});
        std::printf("%d\t%d\t%d\t%.5f\t%.3e", r.k0, r.k1, r.k2, r.location, drho);
        for (const Shape& x : {shape(s.body), shape(s.first_planet), shape(s.second_planet),
                               shape(t.body), shape(t.first_planet), shape(t.second_planet)}) {
            std::printf("\t%.3e\t%.0f", x.half_range, x.peak);
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    return 0;
}

int main(int argc, char** argv) {
    const tbres::Options options = tbres::parse(argc, argv);
    try {
        return run(options);
    } catch (const tbres::InvalidInput& e) {
        tbres::usage(e.what());
    }
}
