#include "core/resonant_term.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <complex>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/constants.hpp"
#include "core/errors.hpp"
#include "support/resonance_cases.hpp"

namespace tbres {
namespace {

using testing::ResonanceCase;
using Complex = std::complex<double>;

// --- An independent answer for a circular orbit in the planets' plane ---
//
// On a circle every forced displacement follows from Hill's equations in the
// frame turning with the forced body (x outwards, y along the motion):
//   x'' - 2 n y' - 3 n^2 x = fx,   y'' + 2 n x' = fy,
// whose response to f e^{i nu t} is
//   X = (fx - 2 i n fy / nu) / (n^2 - nu^2),   Y = (2 i n nu X - fy) / nu^2.
// For an order-0 resonance sigma = k1 psi1 + k2 psi2 with psi_j = lambda_j -
// lambda, so harmonics p of the planets' angles seen from the body pair up
// as (s k1, s k2), and those seen from a planet as (s k0, s k_other). This
// works in the turning frames, with harmonics of angles between the bodies
// and closed-form responses: nothing of it is shared with the computation
// under test (inertial frame, harmonics of longitudes, integrated responses).

struct Planar {
    Complex x, y;
};

Complex dot(const Planar& u, const Planar& v) { return u.x * v.x + u.y * v.y; }

Planar hill_response(const Planar& f, double n, double nu) {
    const Complex i(0.0, 1.0);
    const Complex x = (f.x - 2.0 * i * n * f.y / nu) / (n * n - nu * nu);
    return {x, (2.0 * i * n * nu * x - f.y) / (nu * nu)};
}

constexpr int angle_samples = 1024;

// Harmonic p of a planar vector function of an angle between two bodies.
template <class Function>
Planar harmonic(const Function& f, int p) {
    Planar sum{};
    for (int l = 0; l < angle_samples; ++l) {
        const double angle = 2.0 * std::numbers::pi * l / angle_samples;
        const auto [fx, fy] = f(angle);
        const Complex w = std::polar(1.0 / angle_samples, -p * angle);
        sum.x += fx * w;
        sum.y += fy * w;
    }
    return sum;
}

struct Xy {
    double x, y;
};

// A body at (r, 0) pulled by a planet at angle psi on a circle of radius c,
// direct and indirect, per unit mass of the planet.
Xy attraction(double r, double c, double psi) {
    const double px = c * std::cos(psi), py = c * std::sin(psi);
    const double d = std::hypot(px - r, py);
    return {(px - r) / (d * d * d) - px / (c * c * c), py / (d * d * d) - py / (c * c * c)};
}

// The gradient, with respect to the planet's position (c, 0), of its
// disturbing function at a body at angle phi on a circle of radius r.
Xy planet_gradient(double c, double r, double phi) {
    const double bx = r * std::cos(phi), by = r * std::sin(phi);
    const double d = std::hypot(bx - c, by);
    const double c3 = c * c * c;
    const double along = bx * c;
    return {(bx - c) / (d * d * d) - bx / c3 + 3.0 * c * along / (c3 * c * c),
            by / (d * d * d) - by / c3};
}

struct Circles {
    double a, n, a1, n1, m1, a2, n2, m2;
};

Circles circles(const ResonanceCase& c) {
    const PlanetTable table;
    const Planet& p1 = table.planet(c.p1);
    const Planet& p2 = table.planet(c.p2);
    const double a = c.resonance(table).location;
    const double mass = jupiter_gm / sun_gm;
    return {a,    std::pow(a, -1.5), p1.a, p1.mean_motion, p1.mass * mass,
            p2.a, p2.mean_motion,    p2.mass * mass};
}

// The three parts' coefficients of e^{i s sigma} by Hill's equations.
struct HillParts {
    Complex body, first_planet, second_planet;
};

HillParts hill_parts(const ResonanceCase& c, int s) {
    const Circles o = circles(c);
    const int k0 = s * c.k0, k1 = s * c.k1, k2 = s * c.k2;
    const Planar h1 = harmonic([&](double psi) { return attraction(o.a, o.a1, psi); }, k1);
    const Planar h2 = harmonic([&](double psi) { return attraction(o.a, o.a2, psi); }, k2);
    const Planar xi1 = hill_response(h1, o.n, k1 * (o.n1 - o.n));
    const Planar xi2 = hill_response(h2, o.n, k2 * (o.n2 - o.n));
    const Planar g1 = harmonic([&](double phi) { return planet_gradient(o.a1, o.a, phi); }, k0);
    const Planar g2 = harmonic([&](double phi) { return planet_gradient(o.a2, o.a, phi); }, k0);
    const Planar f12 = harmonic([&](double chi) { return attraction(o.a1, o.a2, chi); }, k2);
    const Planar f21 = harmonic([&](double chi) { return attraction(o.a2, o.a1, chi); }, k1);
    const Planar zeta1 = hill_response(f12, o.n1, k2 * (o.n2 - o.n1));
    const Planar zeta2 = hill_response(f21, o.n2, k1 * (o.n1 - o.n2));
    const double masses = o.m1 * o.m2;
    return {-0.5 * masses * (dot(h1, xi2) + dot(h2, xi1)), -masses * dot(g1, zeta1),
            -masses * dot(g2, zeta2)};
}

// Order-0 resonances on circular planar orbits: Jupiter-Saturn in the main
// belt, Uranus-Neptune beyond Neptune (Neptune's harmonic 1 on Uranus and
// Uranus's on Neptune are near their 2:1 commensurability, where the planets'
// responses are largest), and Earth-Mars. The argument of perihelion of a
// circle only shifts the origin of the mean anomaly: any value gives the same.
// The defaults' Runge-Kutta steps give each coefficient to about 1e-4 of the
// part's largest; sixteen times as many steps, to 1e-6.
struct CircleCase {
    ResonanceCase resonance;
    std::int32_t orbit_steps;
    std::int32_t longitude_samples;
    double tolerance;  // of the part's largest coefficient
};

const CircleCase circular_cases[] = {
    {{"jupiter_saturn_1_m3_2", 5, 6, 1, -3, 2, 0.0, 0.0, 0.0}, 256, 256, 1e-4},
    {{"jupiter_saturn_2_m7_5", 5, 6, 2, -7, 5, 0.0, 0.0, 30.0}, 256, 256, 1e-4},
    {{"uranus_neptune_5_1_m6", 7, 8, 5, 1, -6, 0.0, 0.0, 0.0}, 256, 256, 1e-4},
    {{"earth_mars_3_m1_m2", 3, 4, 3, -1, -2, 0.0, 0.0, 250.0}, 256, 256, 1e-4},
    {{"jupiter_saturn_1_m3_2_fine", 5, 6, 1, -3, 2, 0.0, 0.0, 0.0}, 4096, 1024, 1e-6},
};

void PrintTo(const CircleCase& c, std::ostream* os) { *os << c.resonance.name; }

class ResonantTermOnACircle : public ::testing::TestWithParam<CircleCase> {};

TEST_P(ResonantTermOnACircle, EveryPartMatchesHillsEquations) {
    const CircleCase& c = GetParam();
    const PlanetTable table;
    ResonantTermSettings settings;
    settings.orbit_steps = c.orbit_steps;
    settings.longitude_samples = c.longitude_samples;
    const ResonantTerm term = compute_resonant_term(table, c.resonance.input(table), settings);
    std::vector<HillParts> want;
    for (int s = 1; s <= settings.harmonics; ++s) {
        want.push_back(hill_parts(c.resonance, s));
    }
    const auto check = [&](const char* part, const SigmaSeries& got, Complex HillParts::*member) {
        double largest = 0.0;
        for (const HillParts& w : want) {
            largest = std::max(largest, std::abs(w.*member));
        }
        for (std::size_t s = 0; s < want.size(); ++s) {
            const Complex expected = want[s].*member;
            SCOPED_TRACE(::testing::Message() << part << " s " << s + 1 << " want " << expected
                                              << " got " << got[s]);
            EXPECT_LE(std::abs(got[s] - expected), c.tolerance * largest);
        }
    };
    check("body", term.body, &HillParts::body);
    check("first planet", term.first_planet, &HillParts::first_planet);
    check("second planet", term.second_planet, &HillParts::second_planet);
}

INSTANTIATE_TEST_SUITE_P(Resonances, ResonantTermOnACircle, ::testing::ValuesIn(circular_cases),
                         [](const ::testing::TestParamInfo<CircleCase>& info) {
                             return std::string(info.param.resonance.name);
                         });

// --- The forecast from a given term ---

ResonantTerm term_of(SigmaSeries body, SigmaSeries planet = {}) {
    ResonantTerm term{};
    term.a = 3.0;
    term.k0 = 2;
    term.body = std::move(body);
    term.first_planet = std::move(planet);
    return term;
}

struct ShapeCase {
    const char* name;
    SigmaSeries body;
    double centre;      // degrees
    double half_range;
};

// V = A cos(sigma - phi) is 2 Re(A/2 e^{-i phi} e^{i sigma}); with a second
// harmonic the largest of two maxima wins.
const ShapeCase shapes[] = {
    {"cosine_at_0", {Complex(0.5e-9, 0.0)}, 0.0, 1e-9},
    {"cosine_at_180", {Complex(-0.5e-9, 0.0)}, 180.0, 1e-9},
    {"cosine_at_37", {std::polar(0.5e-9, -37.0 * std::numbers::pi / 180.0)}, 37.0, 1e-9},
    // cos(2 sigma) + 0.2 cos(sigma): maxima at 0 (1.2) and 180 (0.8), minima
    // where cos(sigma) = -0.05 (-1.005).
    {"second_harmonic", {Complex(0.1e-9, 0.0), Complex(0.5e-9, 0.0)}, 0.0, 1.1025e-9},
};

class ForecastOfAShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ForecastOfAShape, FindsTheMaximumAndThePendulumsWidthAndPeriod) {
    const ShapeCase& c = GetParam();
    const ResonantTerm term = term_of(c.body);
    const LibrationForecast f = forecast_libration(term, PlanetCoupling::fixed_circles);
    EXPECT_NEAR(f.centre, c.centre, 1e-6);
    EXPECT_NEAR(f.half_range, c.half_range, 1e-6 * c.half_range);
    EXPECT_NEAR(f.width, 8.0 * std::sqrt(27.0 * c.half_range / 3.0), 1e-6 * f.width);
    // |V''| at the centre: A for a cosine, 4 + 0.2 for the second case.
    const double curvature = c.body.size() == 1 ? 1e-9 : 4.2e-9;
    const double frequency = std::sqrt(3.0 * 4.0 / 9.0 * curvature);  // per 1/k days
    EXPECT_NEAR(f.period, 2.0 * std::numbers::pi / frequency / (365.25 * gaussian_constant),
                1e-6 * f.period);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ForecastOfAShape, ::testing::ValuesIn(shapes),
                         [](const ::testing::TestParamInfo<ShapeCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(Forecast, TheCouplingChoosesTheParts) {
    // The body's part peaks at 0, the planet's, twice as large, at 180.
    const ResonantTerm term = term_of({Complex(0.5e-9, 0.0)}, {Complex(-1e-9, 0.0)});
    EXPECT_NEAR(forecast_libration(term, PlanetCoupling::fixed_circles).centre, 0.0, 1e-9);
    EXPECT_NEAR(forecast_libration(term, PlanetCoupling::interacting).centre, 180.0, 1e-9);
    EXPECT_NEAR(resonant_term_value(term, PlanetCoupling::interacting, 180.0), 1e-9, 1e-21);
}

// --- Settings and inputs refused ---

TEST(ResonantTerm, RefusesSettingsOutsideTheirBounds) {
    const PlanetTable table;
    const StrengthInput input = circular_cases[0].resonance.input(table);
    ResonantTermSettings s;
    s.harmonics = 0;
    EXPECT_THROW(compute_resonant_term(table, input, s), InvalidInput);
    s = {};
    s.orbit_steps = 63;
    EXPECT_THROW(compute_resonant_term(table, input, s), InvalidInput);
    s = {};
    s.longitude_samples = 24;  // harmonic 4 * 3 = 12 needs 25
    EXPECT_THROW(compute_resonant_term(table, input, s), InvalidInput);
    s.longitude_samples = 25;
    EXPECT_NO_THROW(compute_resonant_term(table, input, s));
    StrengthInput eccentric = input;
    eccentric.orbit.e = 1.0;
    EXPECT_THROW(compute_resonant_term(table, eccentric), InvalidInput);
}

}  // namespace
}  // namespace tbres
