#include "core/grid_reliability.hpp"

#include <gtest/gtest.h>

#include "core/constants.hpp"
#include "core/reduce_samples.hpp"
#include "core/strength_assessment.hpp"
#include "support/resonance_cases.hpp"

#include <cmath>

namespace tbres::testing {
namespace {

// A planar orbit's distances from the planets' circles are the gaps between
// its perihelion and aphelion and their radii.
TEST(GridReliability, CloseApproachesOfAPlanarOrbit) {
    const PlanetTable planets;
    const ResonanceCase planar{"jupiter_saturn", 5, 6, 1, -2, -1, 0.2, 0.0, 40.0};
    const StrengthInput input = planar.input(planets);
    const CloseApproaches approaches = close_approaches(planets, input);
    EXPECT_DOUBLE_EQ(approaches.moid1, 5.20281 - input.a * 1.2);
    EXPECT_DOUBLE_EQ(approaches.moid2, 9.53882 - input.a * 1.2);
}

// The grid resolves an approach no nearer than one step a * 2 pi / N.
TEST(GridReliability, OneStepOfTheGridIsTheLimit) {
    const PlanetTable planets;
    const StrengthInput input =
        ResonanceCase{"venus_mars", 2, 4, 5, -2, 1, 0.0, 0.0, 0.0}.input(planets);
    const double step = input.a * two_pi / 180.0;
    EXPECT_FALSE(grid_resolves(input, close_approaches(planets, input), 180));
    EXPECT_TRUE(grid_resolves(input, CloseApproaches{step, 1.0}, 180));
    EXPECT_FALSE(grid_resolves(input, CloseApproaches{1.0, std::nextafter(step, 0.0)}, 180));
    EXPECT_TRUE(grid_resolves(input, close_approaches(planets, input), 1800));
}

// A result that is not sound is never reliable, however well the grid
// resolves the orbit: a NaN or an infinity among the samples or the
// distances, samples all above the +-999999 that the range starts from,
// which leave drho made of that bound rather than of the samples, or
// samples all 0, terms that underflowed.
TEST(GridReliability, AnUnsoundResultIsNeverReliable) {
    const PlanetTable planets;
    const ResonanceCase worked{"worked", 5, 6, 1, -2, -1, 0.3, 35.0, 127.0};
    const StrengthInput input = worked.input(planets);
    const StrengthGrid grid;
    const auto reliable = [&](std::vector<double> rho) {
        return assess_strength(planets, input, reduce_samples(std::move(rho), 0), grid).reliable;
    };
    EXPECT_TRUE(reliable({0.001, 0.002, 0.004}));
    EXPECT_TRUE(reliable({2e6, 3e6, -5.0}));
    EXPECT_FALSE(reliable({0.001, std::nan(""), 0.004}));
    EXPECT_FALSE(reliable({0.001, INFINITY, 0.004}));
    EXPECT_FALSE(reliable({2e6, 3e6, 4e6}));
    EXPECT_FALSE(reliable({-2e6, -3e6, -4e6}));
    EXPECT_FALSE(reliable({0.0, 0.0, 0.0}));
}

}  // namespace
}  // namespace tbres::testing
