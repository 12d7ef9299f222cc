#include "cli/option_values.hpp"

#include <gtest/gtest.h>

#include "core/errors.hpp"
#include "frontend/parameter_rules.hpp"
#include "support/same_bits.hpp"

namespace tbres::cli {
namespace {

using testing::same_bits;
namespace rule = frontend::rule;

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
        whole_number("--max-p", "12.5", 1, frontend::max_p_limit, rule::max_p);
        FAIL();
    } catch (const InvalidInput& error) {
        EXPECT_STREQ(error.what(), "--max-p: '12.5' is not allowed: a whole number from 1 to 100");
    }
    EXPECT_EQ(whole_number("--max-p", "100", 1, frontend::max_p_limit, rule::max_p), 100);
    EXPECT_THROW(
        whole_number("--max-p", "99999999999999999999", 1, frontend::max_p_limit, rule::max_p),
        InvalidInput);
}

TEST(OptionValues, AxesAreOneValueOrThreeFields) {
    const frontend::GivenAxis three = axis_of_text("--e", "0:0.3:0.1", rule::grid);
    EXPECT_FALSE(three.single);
    EXPECT_TRUE(same_bits(three.stop, 0.3) && same_bits(three.step, 0.1));
    EXPECT_TRUE(axis_of_text("--e", "-0", rule::grid).single);
    for (const char* text : {"", "x", "1:2", "1:2:3:4", "0:nan:1", "0:1:inf", "0:1,5:1", "1::2"}) {
        try {
            static_cast<void>(axis_of_text("--inc", text, rule::grid));
            ADD_FAILURE() << text;
        } catch (const InvalidInput& refusal) {
            EXPECT_EQ(refusal.what(), "--inc: '" + std::string(text) + "' is not allowed: " +
                                          std::string(rule::grid));
        }
    }
}

}  // namespace
}  // namespace tbres::cli
