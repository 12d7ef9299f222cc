#include "core/value_text.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <limits>
#include <utility>

#include "support/same_bits.hpp"

namespace tbres {
namespace {

using testing::same_bits;

TEST(ShortestText, ReadsBackAsTheSameDouble) {
    for (const double value : {0.3, 3.0, 1e-20, 0.0013389666695620582, -0.0, 5e-324,
                               std::numeric_limits<double>::max()}) {
        const std::string text = shortest_text(value);
        double back = 0.0;
        std::from_chars(text.data(), text.data() + text.size(), back);
        EXPECT_TRUE(same_bits(value, back)) << text;
    }
    EXPECT_EQ(shortest_text(3.0), "3");
}

// The csv promises nan, inf and -inf only: a NaN with its sign bit set (what
// 0 * inf and most failed arithmetic give on x86) is "nan" too.
TEST(ShortestText, NumbersThatAreNotFiniteHaveThreeTexts) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    const std::pair<double, const char*> cases[] = {
        {nan, "nan"}, {-nan, "nan"}, {std::numeric_limits<double>::signaling_NaN(), "nan"},
        {inf, "inf"}, {-inf, "-inf"}};
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(shortest_text(value), text);
    }
}

}  // namespace
}  // namespace tbres
