#include "frontend/grid_axis.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <vector>

#include "core/errors.hpp"
#include "frontend/parameter_rules.hpp"
#include "support/same_bits.hpp"

namespace tbres::frontend {
namespace {

using tbres::testing::same_bits;

struct Axis {
    GivenAxis given;
    std::vector<double> values;
};

void PrintTo(const Axis& axis, std::ostream* os) {
    *os << axis.given.start << ":" << axis.given.stop << ":" << axis.given.step;
}

class GridAxisOf : public ::testing::TestWithParam<Axis> {};

GridAxis axis_of(const GivenAxis& given) { return grid_axis("--e", "text", given, rule::grid); }

// Point i is START + i*STEP, point 0 START itself, and the last point is
// kept when the quotient (STOP - START) / STEP rounds a hair below a whole
// number.
TEST_P(GridAxisOf, HoldsItsPointsToTheBit) {
    const GridAxis axis = axis_of(GetParam().given);
    ASSERT_EQ(axis.count, GetParam().values.size());
    for (std::size_t i = 0; i < axis.count; ++i) {
        EXPECT_TRUE(same_bits(GetParam().values[i], axis.value(i))) << "point " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Grid, GridAxisOf,
    ::testing::Values(
        Axis{{0.0, 0.3, 0.1, false}, {0.0, 0.1, 0.2, 0.1 * 3}},  // 0.30000000000000004
        Axis{{0.0, 0.25, 0.1, false}, {0.0, 0.1, 0.2}},
        Axis{{0.7, 0.9, 0.1, false}, {0.7, 0.7 + 0.1, 0.7 + 2 * 0.1}},  // (0.9 - 0.7) / 0.1 < 2
        Axis{{1.0, 1.0, 0.5, false}, {1.0}},
        Axis{{-0.0, 1.0, 1.0, false}, {-0.0, 1.0}},
        Axis{{-0.0, -0.0, 0.0, true}, {-0.0}},
        Axis{{127.0, 127.0, 0.0, true}, {127.0}},
        Axis{{350.0, 370.0, 10.0, false}, {350.0, 360.0, 370.0}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(GridAxis, RefusesWhatIsNoGridWithTheValueAsGiven) {
    const GivenAxis refused[] = {{2.0, 1.0, 0.1, false},  {0.0, 1.0, 0.0, false},
                                 {0.0, 1.0, -0.1, false}, {0.0, 1e300, 1e-300, false},
                                 {0.0, 1000000.0, 1.0, false}};
    for (const GivenAxis& given : refused) {
        EXPECT_THROW(static_cast<void>(axis_of(given)), InvalidInput) << given.stop;
    }
    try {
        static_cast<void>(grid_axis("--inc", "0:1000000:1", {0.0, 1000000.0, 1.0, false}, rule::grid));
        ADD_FAILURE();
    } catch (const InvalidInput& refusal) {
        EXPECT_STREQ(refusal.what(),
                     "--inc: '0:1000000:1' is not allowed: a grid of at most 1000000 points");
    }
    EXPECT_EQ(axis_of({0.0, 999999.0, 1.0, false}).count, 1000000U);
}

}  // namespace
}  // namespace tbres::frontend
