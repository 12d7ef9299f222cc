// Interacting planets started on the table's circles with their speeds
// fitted: their integrated mean motions are the table's within the stated
// residual, where started with the circles' own speeds they are not, and
// the resonance's location that the grid is centred on follows.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/errors.hpp"
#include "core/planets.hpp"
#include "core/resonance_search.hpp"
#include "dynamics/fitted_circles.hpp"
#include "dynamics/planet_mean_motions.hpp"

namespace tbres {
namespace {

double worst_residual(const PlanetSystem& system, double step_years) {
    const std::vector<double> n = mean_motions(system, circles_fit_years, step_years);
    double worst = 0.0;
    for (std::size_t j = 0; j < n.size(); ++j) {
        const double table = system.planets()[j].mean_motion;
        worst = std::max(worst, std::fabs(n[j] / table - 1.0));
    }
    return worst;
}

TEST(FittedCircles, IntegratedMeanMotionsAreTheTablesWithinTheResidual) {
    const PlanetTable planets;
    const struct {
        std::vector<std::int32_t> pair;
        double step;
    } cases[] = {{{5, 6}, 0.05}, {{5, 6}, 0.5}, {{7, 8}, 4.2}, {{6, 7}, 1.4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.pair[0] << "-" << c.pair[1] << " at " << c.step);
        const PlanetSystem fitted = fitted_circles(planets, c.pair, c.step);
        EXPECT_LE(worst_residual(fitted, c.step), circles_fit_residual);
        // On the circles' own speeds they are 1e-4 to 1e-3 of themselves off.
        const PlanetSystem plain = PlanetSystem::circular(planets, c.pair, PlanetMotion::interacting);
        EXPECT_GT(worst_residual(plain, c.step), 100.0 * circles_fit_residual);
    }
}

TEST(FittedCircles, TheGridsCentreIsTheTablesLocation) {
    const PlanetTable planets;
    const Resonance r{5, 6, 1, -3, 2, *nominal_location(planets, {5, 6}, 1, -3, 2)};
    const std::vector<std::int32_t> pair{5, 6};
    const PlanetSystem fitted = fitted_circles(planets, pair, 0.05);
    const double centre =
        resonance_location(fitted, r, mean_motions(fitted, circles_fit_years, 0.05));
    EXPECT_NEAR(centre, r.location, 1e-6 * r.location);
    SystemDescription two_suns;
    two_suns.name = "heavy";
    two_suns.central = CentralBody{"Star", 2.0};
    two_suns.companions = {Companion{"b", 1.0, 1.0}, Companion{"c", 2.0, 1.0}};
    const PlanetTable heavy(two_suns);
    EXPECT_THROW(static_cast<void>(fitted_circles(heavy, pair, 0.01)), InvalidInput);
}

}  // namespace
}  // namespace tbres
