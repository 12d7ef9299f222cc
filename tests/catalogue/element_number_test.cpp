#include "catalogue/element_number.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "support/same_bits.hpp"

namespace tbres::catalogue {
namespace {

TEST(ParseElement, GivesTheNearestDouble) {
    // The C library's reading (correctly rounded, C locale) of the same text
    // is the reference; texts with a '+' or blanks are compared with their
    // plain form.
    struct Row {
        const char* text;
        const char* plain;
    };
    const Row rows[] = {
        {"2.7665466", "2.7665466"},
        {"  0.0785634", "0.0785634"},
        {" 72.44742\t", "72.44742"},
        {"+.5", ".5"},
        {"1.", "1."},
        {"-0", "-0"},
        {"0.1", "0.1"},
        {"1E5", "1E5"},
        {"+1e+5", "1e+5"},
        {"9007199254740993", "9007199254740993"},  // halfway between two doubles: even
        {"2.2250738585072011e-308", "2.2250738585072011e-308"},  // largest subnormal
        {"1e-310", "1e-310"},
        {"4.9406564584124654e-324", "4.9406564584124654e-324"},
        {"1.7976931348623157e308", "1.7976931348623157e308"},
        {"1234567890123456789012345678901234567890e-30", "1234567890123456789012345678901234567890e-30"},
    };
    for (const Row& row : rows) {
        const std::optional<double> got = parse_element(row.text);
        ASSERT_TRUE(got.has_value()) << row.text;
        EXPECT_TRUE(testing::same_bits(std::strtod(row.plain, nullptr), *got)) << row.text;
    }
}

TEST(ParseElement, MapsOutOfRangeToInfinityOrZeroOfTheSign) {
    const double infinity = std::numeric_limits<double>::infinity();
    struct Row {
        const char* text;
        double want;
    };
    const Row rows[] = {
        {"1e400", infinity},
        {"-1e400", -infinity},
        {"0.00001e314", infinity},
        {"1.8e308", infinity},
        {"1e99999999999999999999", infinity},
        {"1e-400", 0.0},
        {"-1e-400", -0.0},
        {"1000e-330", 0.0},
        {"2e-324", 0.0},
        {"0.000001e-99999999999999999999", 0.0},
        {"inf", infinity},
        {"-Infinity", -infinity},
    };
    for (const Row& row : rows) {
        const std::optional<double> got = parse_element(row.text);
        ASSERT_TRUE(got.has_value()) << row.text;
        EXPECT_TRUE(testing::same_bits(row.want, *got)) << row.text;
    }
    const std::optional<double> nan = parse_element(" NaN ");
    ASSERT_TRUE(nan.has_value());
    EXPECT_TRUE(std::isnan(*nan));
}

TEST(ParseElement, RejectsAnythingButOneNumber) {
    for (const char* text : {"", "   ", "+", "-", ".", "1,5", "1e", "1e+", "0x10", "1 2", "+-1",
                             "++1", "--1", "1.2.3", "1d0", "abc", "2.5au", "infinit", "nan(",
                             "\xEF\xBB\xBF" "1"}) {
        EXPECT_FALSE(parse_element(text).has_value()) << '"' << text << '"';
    }
}

}  // namespace
}  // namespace tbres::catalogue
