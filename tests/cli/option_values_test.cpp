#include "cli/option_values.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <limits>
#include <utility>
#include <string>

#include "core/errors.hpp"
#include "core/parameter_rules.hpp"
#include "support/same_bits.hpp"

namespace tbres::cli {
namespace {

using testing::same_bits;

// Reals are the doubles nearest to their text, whatever the locale.
TEST(OptionValues, RealsReadAsTheNearestDouble) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {{"0.3", 0.3},       {"+2", 2.0},       {"-60", -60.0},
                          {"1e-3", 1e-3},     {"35.", 35.0},     {".5", 0.5},
                          {"-0", -0.0},       {"2.2250738585072014e-308", 2.2250738585072014e-308},
                          {"0.1000000000000000055511151231257827", 0.1}};
    for (const Case& c : cases) {
        EXPECT_TRUE(same_bits(c.value, finite_real("--e", c.text, rule::angle))) << c.text;
    }
    for (const char* bad : {"", " 1", "1 ", "0,3", "nan", "inf", "-inf", "1e999", "0x10", "+-1",
                            "++1", "1e", "one"}) {
        EXPECT_THROW(finite_real("--e", bad, rule::angle), InvalidInput) << bad;
    }
}

TEST(OptionValues, MessagesNameTheOptionTheTextAndTheRule) {
    try {
        whole_number("--max-p", "12.5", 1, max_p_limit, rule::max_p);
        FAIL();
    } catch (const InvalidInput& error) {
        EXPECT_STREQ(error.what(), "--max-p: '12.5' is not allowed: a whole number from 1 to 100");
    }
    EXPECT_EQ(whole_number("--max-p", "100", 1, max_p_limit, rule::max_p), 100);
    EXPECT_THROW(whole_number("--max-p", "99999999999999999999", 1, max_p_limit, rule::max_p),
                 InvalidInput);
}

TEST(OptionValues, PlanetsByNumberOrName) {
    EXPECT_EQ(planet_range("--planets", "jupiter-Saturn"), (std::vector<PlanetPair>{{5, 6}}));
    EXPECT_EQ(planet_range("--planets", "2-4"),
              (std::vector<PlanetPair>{{2, 3}, {2, 4}, {3, 4}}));
    EXPECT_EQ(planet_pair("--pair", "MARS,8"), (PlanetPair{4, 8}));
    for (const char* bad : {"5", "5-", "-6", "5-6-7", "pluto-neptune", "6-5", "5-5", "09-10"}) {
        EXPECT_THROW(planet_range("--planets", bad), InvalidInput) << bad;
    }
    EXPECT_THROW(planet_pair("--pair", "5,6,7"), InvalidInput);
}

TEST(OptionValues, ShortestTextReadsBackAsTheSameDouble) {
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
TEST(OptionValues, NumbersThatAreNotFiniteHaveThreeTexts) {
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
}  // namespace tbres::cli
