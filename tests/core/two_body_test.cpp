#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/constants.hpp"
#include "core/errors.hpp"
#include "core/planets.hpp"
#include "core/strength.hpp"
#include "core/strength_assessment.hpp"
#include "core/strength_engine.hpp"
#include "core/system_description.hpp"
#include "core/two_body_forecast.hpp"
#include "core/two_body_search.hpp"
#include "core/two_body_strength.hpp"
#include "support/strength_bits.hpp"

// Two-body resonances k0*n + k1*n1 = 0: where they lie, and their strength
// against the classical expansion of the disturbing function.

namespace tbres::testing {
namespace {

const PlanetTable& solar() {
    static const PlanetTable planets;
    return planets;
}

Resonance two_body(const PlanetTable& planets, std::int32_t planet, std::int32_t k0,
                   std::int32_t k1) {
    return Resonance{planet, 0, k0, k1, 0, two_body_location(planets, planet, k0, k1).value()};
}

Strength strength_at(const Resonance& r, double e, double inc, double argper,
                     const StrengthGrid& grid = StrengthGrid{}) {
    return compute_strength(solar(), StrengthInput{r, r.location, Orbit{e, inc, argper}}, grid);
}

// Kepler's third law: the planet's n1^2 a1^3 = M + m1 and the body's
// n^2 a^3 = M with n = |k1| n1 / k0, so a = a1 (k0/|k1|)^(2/3) (M/(M+m1))^(1/3);
// and, within the literature's rounding (0.2 %), where it puts the Kirkwood
// gaps, the Hildas and the resonant Kuiper belt.
TEST(TwoBodyLocation, FollowsKeplersLawInAnySystem) {
    SystemDescription added = solar_system();
    added.name = "solar-system+far";
    added.companions.push_back(Companion{"Far", 60.0, 0.01});
    const PlanetTable extended(added);
    // Two moons about a central mass of about Jupiter's (in solar masses).
    const PlanetTable moons(SystemDescription{
        "moons", CentralBody{"Planet", 1e-3}, {{"Inner", 0.0028, 5e-5}, {"Outer", 0.0045, 2.5e-5}}});
    struct Case {
        const PlanetTable* planets;
        std::int32_t planet, k0, k1;
        double literature;  // au, 0 where none is quoted
    };
    const Case cases[] = {
        {&solar(), 5, 1, -3, 2.50}, {&solar(), 5, 2, -5, 2.82}, {&solar(), 5, 1, -2, 3.28},
        {&solar(), 5, 2, -3, 3.97}, {&solar(), 5, 1, -1, 5.20}, {&solar(), 8, 3, -2, 39.4},
        {&solar(), 8, 2, -1, 47.7}, {&solar(), 8, 5, -3, 42.3}, {&solar(), 3, 7, -1, 0.0},
        {&extended, 9, 3, -2, 0.0}, {&moons, 2, 1, -2, 0.0},
    };
    for (const Case& c : cases) {
        const Planet& planet = c.planets->planet(c.planet);
        const double mass_ratio = c.planets->central_mass() /
                                  (c.planets->central_mass() + planet.mass * jupiter_gm / sun_gm);
        const double want = planet.a * std::cbrt(std::pow(static_cast<double>(c.k0) / -c.k1, 2.0)) *
                            std::cbrt(mass_ratio);
        const double got = two_body_location(*c.planets, c.planet, c.k0, c.k1).value();
        SCOPED_TRACE(std::string(planet.name) + " " + std::to_string(c.k0) + "," +
                     std::to_string(c.k1));
        EXPECT_NEAR(got, want, 1e-13 * want);
        if (c.literature > 0.0) {
            EXPECT_NEAR(got, c.literature, 2e-3 * c.literature);
        }
    }
    EXPECT_FALSE(two_body_location(solar(), 5, 1, 2).has_value());
    EXPECT_THROW((void)two_body_location(solar(), 9, 1, -2), InvalidInput);
}

TEST(TwoBodySearch, ListsByPlanetAndCoefficientsWithoutMultiples) {
    const SearchResult found = search_two_body(TwoBodyBounds{7.0, 3.0, {5}, 2.0, 4.0}, solar());
    std::vector<std::vector<std::int32_t>> got;
    for (const Resonance& r : found.resonances) {
        EXPECT_TRUE(is_two_body(r));
        EXPECT_EQ(r.location, two_body_location(solar(), r.p1, r.k0, r.k1).value());
        got.push_back({r.p1, r.k0, r.k1});
    }
    const std::vector<std::vector<std::int32_t>> want = {
        {5, 1, -4}, {5, 1, -3}, {5, 1, -2}, {5, 2, -5}, {5, 2, -3}};
    EXPECT_EQ(got, want);
    // The order bound and the planets of pairs: Mars's 1:2 (q 1, 2.42 au)
    // and Jupiter's 3:1 (q 2, 2.50 au) with max q 1 keep Mars's alone.
    const TwoBodyBounds of_pair =
        two_body_bounds(SearchBounds{3.0, 1.0, {PlanetPair{4, 5}}, 2.4, 2.6});
    EXPECT_EQ(of_pair.planets, (std::vector<std::int32_t>{4, 5}));
    const SearchResult first_order = search_two_body(of_pair, solar());
    ASSERT_EQ(first_order.resonances.size(), 1u);
    EXPECT_EQ(first_order.resonances[0].p1, 4);
    EXPECT_EQ(first_order.resonances[0].k0, 2);
    EXPECT_EQ(first_order.resonances[0].k1, -1);
}

// b_{1/2}^{(j)}(alpha) and its first two derivatives in alpha, by the
// trapezoidal rule on the periodic integrand (exponentially accurate):
// b = (1/pi) integral_0^{2pi} cos(j psi) (1 - 2 alpha cos psi + alpha^2)^{-1/2}.
struct Laplace {
    double b, db, d2b;
};

Laplace laplace_coefficient(int j, double alpha) {
    const int steps = 8192;
    const double pi = std::acos(-1.0);
    Laplace sum{0.0, 0.0, 0.0};
    for (int s = 0; s < steps; ++s) {
        const double psi = 2.0 * pi * s / steps;
        const double c = std::cos(psi);
        const double base = 1.0 - 2.0 * alpha * c + alpha * alpha;
        const double weight = std::cos(j * psi) * 2.0 / steps;
        sum.b += weight * std::pow(base, -0.5);
        sum.db += weight * -(alpha - c) * std::pow(base, -1.5);
        sum.d2b += weight * (3.0 * (alpha - c) * (alpha - c) * std::pow(base, -2.5) -
                             std::pow(base, -1.5));
    }
    return sum;
}

// The classical expansion (Murray and Dermott, Solar System Dynamics,
// table B.4) of the direct part for a body inside the planet's orbit,
// alpha = a / a1, written with D = d/d alpha:
//   first order, argument j lambda1 + (1 - j) lambda - varpi:
//     f27 = 1/2 [-2j - alpha D] b^{(j)}
//   second order, argument j lambda1 + (2 - j) lambda - 2 varpi:
//     f45 = 1/8 [4j^2 - 5j + (4j - 2) alpha D + alpha^2 D^2] b^{(j)}
// The indirect part has only the first harmonic of lambda1, so neither of
// these resonances (|k1| = j >= 2) has an indirect term.
double literal_coefficient(int order, int j, double alpha) {
    const Laplace l = laplace_coefficient(j, alpha);
    if (order == 1) {
        return 0.5 * (-2.0 * j * l.b - alpha * l.db);
    }
    return 0.125 * ((4.0 * j * j - 5.0 * j) * l.b + (4.0 * j - 2.0) * alpha * l.db +
                    alpha * alpha * l.d2b);
}

// At small e in the planet's plane rho(sigma) is e^q f cos(sigma) times
// scale m1 / a1: its half range is e^q |f| scale m1 / a1, to relative order
// e (the e^(q+1) terms), and its extremes are at 0 and 180 degrees.
TEST(TwoBodyStrength, MatchesTheLiteralExpansionAtSmallEccentricity) {
    struct Case {
        const char* name;
        std::int32_t k0, k1, order, j;
    };
    const Case cases[] = {{"2:1", 1, -2, 1, 2}, {"3:1", 1, -3, 2, 3}};
    const double e = 1e-3;
    const Planet& jupiter = solar().planet(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Resonance r = two_body(solar(), 5, c.k0, c.k1);
        const Strength s = strength_at(r, e, 0.0, 0.0);
        const double f = literal_coefficient(c.order, c.j, r.location / jupiter.a);
        const double want = std::pow(e, c.order) * std::fabs(f) * two_body_rho_scale() *
                            jupiter.mass / jupiter.a;
        EXPECT_NEAR(s.drho, want, 3e-3 * want);
        // The minimum of e^q f cos(sigma): at 0 for f < 0 (the 2:1), at 180
        // degrees for f > 0 (the 3:1).
        const auto lowest = std::min_element(s.rho.begin(), s.rho.end()) - s.rho.begin();
        EXPECT_EQ(lowest, f < 0.0 ? 0 : 18);
        // Far from Jupiter's orbit: the grid resolves it, and the result is sound.
        EXPECT_TRUE(assess_strength(solar(), StrengthInput{r, r.location, Orbit{e, 0.0, 0.0}}, s,
                                    StrengthGrid{})
                        .reliable);
    }
}

// drho grows as e^q: doubling a small e multiplies it by 2^q, for the orders
// 1 to 5 inside and outside the planet's orbit. In the planet's plane: an
// inclination brings terms in e^a i^b with a + b = q of the same size.
TEST(TwoBodyStrength, GrowsAsTheOrderPowerOfEccentricity) {
    struct Case {
        std::int32_t planet, k0, k1;
    };
    const Case cases[] = {{5, 1, -2}, {5, 1, -3}, {5, 1, -4}, {5, 2, -7},
                          {8, 3, -2}, {8, 2, -1}, {8, 5, -3}, {8, 3, -1}};
    for (const Case& c : cases) {
        const Resonance r = two_body(solar(), c.planet, c.k0, c.k1);
        const int q = std::abs(c.k0 + c.k1);
        SCOPED_TRACE(std::to_string(c.k0) + "," + std::to_string(c.k1));
        const double ratio = strength_at(r, 0.01, 0.0, 30.0).drho /
                             strength_at(r, 0.005, 0.0, 30.0).drho;
        EXPECT_NEAR(ratio, std::pow(2.0, q), 0.02 * std::pow(2.0, q));
    }
}

// The 1:1 with Jupiter on a near-circle in its plane: rho is largest where
// the body meets the planet (sigma = 0) and has its two minima, the
// co-orbital islands L4 and L5, at +-60 degrees, where the circle's
// 1/(2 sin(sigma/2)) - cos(sigma) has them.
TEST(TwoBodyStrength, CoorbitalMinimaLieAtSixtyDegreesEitherSide) {
    const Resonance r = two_body(solar(), 5, 1, -1);
    const StrengthGrid fine{180, 360};
    const Strength s = strength_at(r, 0.0, 0.0, 0.0, fine);
    const StrengthAssessment assessed =
        assess_strength(solar(), StrengthInput{r, r.location, Orbit{0.0, 0.0, 0.0}}, s, fine);
    ASSERT_EQ(assessed.extremes.minima.size(), 2u);
    EXPECT_NEAR(assessed.extremes.minima[0].sigma, 60.0, 0.5);
    EXPECT_NEAR(assessed.extremes.minima[1].sigma, 300.0, 0.5);
    EXPECT_NEAR(std::remainder(assessed.extremes.global_max->sigma, 360.0), 0.0, 1e-9);
    EXPECT_FALSE(assessed.reliable);
    EXPECT_TRUE(std::isnan(assessed.approaches.moid2));
}

// The forecast's pendulum of the 1:1 on a circle in the planet's plane is
// the classical tadpole: the zone's full width 2 sqrt(8 mu / 3) a and the
// small-amplitude period 2 pi / (n1 sqrt(27 mu / 4)) (Murray and Dermott,
// sections 3.9 and 3.10), about L4 or L5, the two equally deep islands.
TEST(TwoBodyForecast, CoorbitalPendulumIsTheClassicalTadpole) {
    const Resonance r = two_body(solar(), 5, 1, -1);
    const Planet& jupiter = solar().planet(5);
    const double mu = (jupiter.mass * jupiter_gm / sun_gm) / (1.0 + jupiter.mass * jupiter_gm / sun_gm);
    const LibrationForecast f =
        forecast_two_body_libration(solar(), StrengthInput{r, r.location, Orbit{0.0, 0.0, 0.0}});
    EXPECT_NEAR(f.width, 2.0 * std::sqrt(8.0 * mu / 3.0) * r.location, 1e-4 * f.width);
    const double period_years =
        two_pi / (jupiter.mean_motion * std::sqrt(27.0 * mu / 4.0)) / gaussian_constant / 365.25;
    EXPECT_NEAR(f.period, period_years, 1e-3 * period_years);
    EXPECT_NEAR(std::fmin(std::fabs(f.centre - 60.0), std::fabs(f.centre - 300.0)), 0.0, 0.05);
    // The Hildas' 3:2 about 0, the Plutinos' 2:3 with Neptune about 180.
    const Resonance hildas = two_body(solar(), 5, 2, -3);
    const Resonance plutinos = two_body(solar(), 8, 3, -2);
    const double hilda_centre =
        forecast_two_body_libration(solar(), StrengthInput{hildas, hildas.location,
                                                           Orbit{0.15, 5.0, 30.0}}).centre;
    EXPECT_NEAR(std::remainder(hilda_centre, 360.0), 0.0, 2.0);
    EXPECT_NEAR(forecast_two_body_libration(solar(), StrengthInput{plutinos, plutinos.location,
                                                                   Orbit{0.25, 10.0, 90.0}})
                    .centre,
                180.0, 2.0);
}

// The engine computes two-body jobs among three-body ones with the bits of
// compute_strength, on one thread and on several.
TEST(TwoBodyStrength, EngineGivesTheBitsOfOneStrength) {
    std::vector<StrengthInput> inputs;
    const auto three_body = [](std::int32_t k0, std::int32_t k1, std::int32_t k2) {
        const Resonance r{5, 6, k0, k1, k2,
                          nominal_location(solar(), PlanetPair{5, 6}, k0, k1, k2).value()};
        return StrengthInput{r, r.location, Orbit{0.3, 35.0, 127.0}};
    };
    const auto with_planet = [](std::int32_t planet, std::int32_t k0, std::int32_t k1) {
        const Resonance r = two_body(solar(), planet, k0, k1);
        return StrengthInput{r, r.location, Orbit{0.2, 12.0, 40.0}};
    };
    inputs = {with_planet(5, 2, -3), three_body(1, -2, -1), with_planet(5, 1, -1),
              with_planet(8, 3, -2), three_body(2, -5, 2), with_planet(6, 1, -7)};
    for (const unsigned threads : {1u, 4u}) {
        StrengthEngine engine(threads);
        std::size_t delivered = 0;
        engine.compute(
            solar(), inputs.size(), [&](std::size_t job) { return inputs[job]; },
            [&](std::size_t job, const StrengthInput&, const Strength& got) {
                EXPECT_EQ(job, delivered++);
                expect_same_strength(compute_strength(solar(), inputs[job]), got);
            });
        EXPECT_EQ(delivered, inputs.size());
    }
}

TEST(TwoBodyStrength, RefusesWhatNoTwoBodyResonanceIs) {
    const auto args_of = [](std::int32_t p1, std::int32_t k0, std::int32_t k1) {
        return strength_args(solar(), StrengthInput{Resonance{p1, 0, k0, k1, 0, 3.0}, 3.0,
                                                    Orbit{0.1, 0.0, 0.0}});
    };
    EXPECT_NO_THROW((void)args_of(5, 2, -3));
    EXPECT_THROW((void)args_of(9, 2, -3), InvalidInput);
    EXPECT_THROW((void)args_of(0, 2, -3), InvalidInput);
    EXPECT_THROW((void)args_of(5, 0, -3), InvalidInput);
    EXPECT_THROW((void)args_of(5, 2, 0), InvalidInput);
    EXPECT_THROW((void)args_of(5, 2, -1001), InvalidInput);
}

}  // namespace
}  // namespace tbres::testing
