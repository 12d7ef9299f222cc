/*
 * Checks the renderers that put an integer, a real number or a text into a field of fixed width.
 * Tables pin the exact characters for chosen values, widths and digits, above all where rounding,
 * the sign or the width changes the shape. The two real formats are then compared with the C
 * library's conversions on the same stream of random doubles, which covers magnitudes that the
 * tables don't list.
 */
#include "textio/field_renderers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tbres {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double largest = std::numeric_limits<double>::max();
// For a floating type min() is the smallest positive normal value; the most negative double is
// -largest. For the integers below, min() is the most negative value.
constexpr double smallest_normal = std::numeric_limits<double>::min();
constexpr double smallest_subnormal = std::numeric_limits<double>::denorm_min();
constexpr std::int32_t int_min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t int_max = std::numeric_limits<std::int32_t>::max();

// The group serves only to label a failure. The wanted text is the whole field, with its leading
// spaces.
struct IntegerRow {
    const char* group;
    std::int32_t value;
    int width;
    std::string_view want;
};

// Numbers are right-aligned and the minus sign takes a column, so -10 does not fit in 2. A number
// that does not fit fills the whole field with asterisks rather than losing digits. int_min needs
// 11 columns, and its magnitude is one more than int32 can hold, so negating it in that type would
// overflow. A width of 0 gives an empty text, not an error.
TEST(IntegerField, Table) {
    const IntegerRow rows[] = {
        {"design", 0, 4, "   0"},
        {"design", -3, 2, "-3"},
        {"design", -10, 2, "**"},
        {"design", int_min, 10, "**********"},
        {"width exact", 12345, 5, "12345"},
        {"width exact", -1234, 5, "-1234"},
        {"width exact", 7, 1, "7"},
        {"one too long", 123456, 5, "*****"},
        {"one too long", -12345, 5, "*****"},
        {"one too long", -1, 1, "*"},
        {"int32 bounds", int_min, 11, "-2147483648"},
        {"int32 bounds", int_min, 12, " -2147483648"},
        {"int32 bounds", int_min, 2, "**"},
        {"int32 bounds", int_max, 9, "*********"},
        {"int32 bounds", int_max, 10, "2147483647"},
        {"int32 bounds", int_max, 12, "  2147483647"},
        {"empty field", 5, 0, ""},
    };
    for (const IntegerRow& row : rows) {
        EXPECT_EQ(render_integer_field(row.value, row.width), row.want)
            << row.group << ": value " << row.value << " width " << row.width;
    }
}

// Shared by both real formats: digits counts the decimals in the fixed field and the significant
// digits in the exponent field.
struct RealRow {
    const char* group;
    double value;
    int width;
    int digits;
    std::string_view want;
};

// The value is rounded first, and the result decides the sign and the fit. -0.04 with one decimal
// becomes 0.0 without a minus, and -999.96 becomes -1000.0, which needs 7 columns and overflows 6.
// The 0 before the point is given up only when the field is one column short: 0.5 with three
// decimals is .500 in 4 columns and asterisks in 3. With no decimals the point stays, as in '2.'.
// A NaN shows no sign, while an infinity keeps its minus.
TEST(FixedField, Table) {
    const RealRow rows[] = {
        {"design", 2.5, 12, 5, "     2.50000"},
        {"design", 123456.0, 12, 5, "123456.00000"},
        {"design", -0.000001, 12, 5, "     0.00000"},
        {"design", -0.75, 8, 3, "  -0.750"},
        {"design", -0.04, 6, 1, "   0.0"},
        {"design", -180.0, 6, 1, "-180.0"},
        {"design", 1000.0, 6, 1, "1000.0"},
        {"design", -1000.0, 6, 1, "******"},
        {"design", -999.5, 25, 20, "-999.50000000000000000000"},
        {"zero", 0.0, 6, 1, "   0.0"},
        {"zero", -0.0, 6, 1, "   0.0"},
        {"rounding carry", 0.96, 6, 1, "   1.0"},
        {"rounding carry", 99.96, 6, 1, " 100.0"},
        {"rounding carry", 999.96, 6, 1, "1000.0"},
        {"rounding carry", -999.96, 6, 1, "******"},
        {"rounding carry", 9.999996, 12, 5, "    10.00000"},
        {"leading 0 dropped", 0.5, 4, 3, ".500"},
        {"leading 0 dropped", -0.5, 5, 3, "-.500"},
        {"leading 0 dropped", -0.0004, 4, 3, ".000"},
        {"leading 0 dropped", 0.5, 3, 3, "***"},
        {"leading 0 dropped", -0.5, 4, 3, "****"},
        {"leading 0 dropped", 1.5, 4, 3, "****"},
        {"no decimals", 2.0, 4, 0, "  2."},
        {"no decimals", -3.0, 3, 0, "-3."},
        {"progress drho", 0.0013392, 25, 20, "   0.00133920000000000003"},
        {"extreme doubles", largest, 12, 5, "************"},
        {"extreme doubles", smallest_normal, 25, 20, "   0.00000000000000000000"},
        {"extreme doubles", smallest_subnormal, 25, 20, "   0.00000000000000000000"},
        {"extreme doubles", -smallest_subnormal, 25, 20, "   0.00000000000000000000"},
        {"non-finite", inf, 6, 1, "   inf"},
        {"non-finite", -inf, 6, 1, "  -inf"},
        {"non-finite", nan, 6, 1, "   nan"},
        {"non-finite", -nan, 6, 1, "   nan"},
        {"non-finite", inf, 2, 1, "**"},
        {"non-finite", -inf, 3, 1, "***"},
    };
    for (const RealRow& row : rows) {
        EXPECT_EQ(render_fixed_field(row.value, row.width, row.digits), row.want)
            << row.group << ": value " << row.value << " F" << row.width << "." << row.digits;
    }
}

// The value has 309 digits before the point; the point and 5 decimals make 315, and a minus makes
// 316, so neither field has a column to spare.
TEST(FixedField, LargestDoubleShowsAllItsDigits) {
    const std::string_view want =
        "179769313486231570814527423731704356798070567525844996598917476803157260780028538760589558"
        "632766878171540458953514382464234321326889464182768467546703537516986049910576551282076245"
        "490090389328944075868508455133942304583236903222948165808559332123348274797826204144723168"
        "738177180919299881250404026184124858368.00000";
    EXPECT_EQ(render_fixed_field(largest, 315, 5), want);
    EXPECT_EQ(render_fixed_field(-largest, 316, 5), "-" + std::string(want));
}

// The mantissa lies from 0.1 to below 1, so 12340 is 0.1234E+05, one power higher than in the
// usual scientific form. If rounding carries it to 1, it becomes 0.1000 and the exponent rises:
// 9.99996 gives 0.1000E+02. An exponent of three digits takes the place of the letter E, as in
// 0.1000-100, so the width stays the same. With 4 digits, a positive value needs 9 columns without
// its leading 0 and 10 with it.
TEST(ExponentField, Table) {
    const RealRow rows[] = {
        {"design", 12340.0, 14, 4, "    0.1234E+05"},
        {"design", 0.5, 14, 4, "    0.5000E+00"},
        {"design", -0.00125, 14, 4, "   -0.1250E-02"},
        {"design", 0.0, 14, 4, "    0.0000E+00"},
        {"design", -0.0, 14, 4, "    0.0000E+00"},
        {"design", 9.99996, 14, 4, "    0.1000E+02"},
        {"design", 1.0e-100, 14, 4, "    0.1000E-99"},
        {"design", 1.0e-101, 14, 4, "    0.1000-100"},
        {"design", 1.0e+100, 14, 4, "    0.1000+101"},
        {"worked drho", 0.0013392, 14, 4, "    0.1339E-02"},
        {"worked drho", 0.0005326, 14, 4, "    0.5326E-03"},
        {"spare room", 0.5, 11, 4, " 0.5000E+00"},
        {"spare room", 0.5, 10, 4, "0.5000E+00"},
        {"spare room", 0.5, 9, 4, ".5000E+00"},
        {"spare room", 0.5, 8, 4, "********"},
        {"spare room", -0.5, 11, 4, "-0.5000E+00"},
        {"spare room", -0.5, 10, 4, "-.5000E+00"},
        {"spare room", -0.5, 9, 4, "*********"},
        {"one digit", 0.5, 7, 1, "0.5E+00"},
        {"one digit", 3.0, 6, 1, ".3E+01"},
        {"rounding carry", 9.9996, 14, 4, "    0.1000E+02"},
        {"rounding carry", 99999.5, 14, 4, "    0.1000E+06"},
        {"rounding carry", -0.099996, 14, 4, "   -0.1000E+00"},
        {"rounding carry", 9.99996e98, 14, 4, "    0.1000+100"},
        {"three-digit boundary", 1.0e98, 14, 4, "    0.1000E+99"},
        {"three-digit boundary", 1.0e99, 14, 4, "    0.1000+100"},
        {"three-digit boundary", 9.9994e-101, 14, 4, "    0.9999-100"},
        {"extreme doubles", largest, 14, 4, "    0.1798+309"},
        {"extreme doubles", -largest, 14, 4, "   -0.1798+309"},
        {"extreme doubles", smallest_normal, 14, 4, "    0.2225-307"},
        {"extreme doubles", smallest_subnormal, 14, 4, "    0.4941-323"},
        {"extreme doubles", -smallest_subnormal, 14, 4, "   -0.4941-323"},
        {"non-finite", inf, 14, 4, "           inf"},
        {"non-finite", -inf, 14, 4, "          -inf"},
        {"non-finite", nan, 14, 4, "           nan"},
        {"non-finite", -nan, 14, 4, "           nan"},
        {"non-finite", inf, 3, 4, "inf"},
        {"non-finite", -inf, 3, 4, "***"},
    };
    for (const RealRow& row : rows) {
        EXPECT_EQ(render_exponent_field(row.value, row.width, row.digits), row.want)
            << row.group << ": value " << row.value << " E" << row.width << "." << row.digits;
    }
}

// No digits at all is a caller's error and throws, unlike a field that is too narrow; the fixed
// field does accept 0 decimals.
TEST(ExponentField, RejectsZeroDigits) {
    EXPECT_THROW(render_exponent_field(1.0, 14, 0), std::invalid_argument);
}

struct TextRow {
    const char* group;
    std::string_view text;
    int width;
    std::string_view want;
};

// Text that is too long is cut, not replaced by asterisks. Spaces in the text count as characters:
// the 48-character heading, which ends in a space, gets just one more space in front.
TEST(TextField, Table) {
    const TextRow rows[] = {
        {"right-aligned", "abc", 5, "  abc"},
        {"right-aligned", "", 3, "   "},
        {"right-aligned", "        n      a (au)  k0    k1 P1   k2 P2    p ", 49,
         "         n      a (au)  k0    k1 P1   k2 P2    p "},
        {"cut on the right", "abcdefg", 5, "abcde"},
        {"cut on the right", "abcde", 5, "abcde"},
        {"cut on the right", "abc", 0, ""},
    };
    for (const TextRow& row : rows) {
        EXPECT_EQ(render_text_field(row.text, row.width), row.want)
            << row.group << ": \"" << row.text << "\" width " << row.width;
    }
}

// Random doubles over the whole exponent range, both signs.
template <typename Check>
void for_random_doubles(Check check) {
    // The seed is fixed, so a failing sample comes back when the same build runs again.
    std::mt19937_64 generator(20240917);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    // The product stays below 1e308 and so is finite; at the low end it is subnormal but not 0.
    std::uniform_int_distribution<int> power(-320, 307);
    std::bernoulli_distribution negative(0.5);
    for (int sample = 0; sample < 20000; ++sample) {
        const double magnitude = mantissa(generator) * std::pow(10.0, power(generator));
        // An ASSERT inside check leaves only that call, so the remaining samples still run.
        check(negative(generator) ? -magnitude : magnitude);
    }
}

// The exponent field denotes the same decimal as the C library's %e
// conversion to the same significant digits, and keeps its shape.
TEST(ExponentField, AgreesWithCLibraryConversion) {
    for_random_doubles([](double value) {
        const std::string field = render_exponent_field(value, 14, 4);
        // The size is asserted before the field is taken apart, because substr throws when it
        // starts past the end.
        ASSERT_EQ(field.size(), 14u);
        ASSERT_EQ(field.substr(0, 6), value < 0 ? "   -0." : "    0.") << field;
        const bool has_letter = field.find('E') != std::string::npos;
        // Without the letter, strtod would read 0.1000-100 as 0.1 and stop. Four columns for
        // spaces and sign, '0.' and four digits make 10, so the E goes in at index 10.
        const std::string as_number = has_letter ? field : field.substr(0, 10) + 'E' + field.substr(10);
        char reference[64];
        // One digit before the point and three after are the same four significant digits. The
        // texts still differ, as 0.1234E+05 and 1.234e+04 do, so the parsed values are compared.
        std::snprintf(reference, sizeof reference, "%.3e", value);
        const double got = std::strtod(as_number.c_str(), nullptr);
        const double want = std::strtod(reference, nullptr);
        ASSERT_EQ(got, want) << "value " << value << ": field \"" << field << "\", %e \"" << reference
                             << "\"";
    });
}

// Where neither the sign rule nor overflow applies, the fixed field is the C
// library's %*.*f conversion.
TEST(FixedField, AgreesWithCLibraryConversion) {
    // Read in step with decimals: the layouts are F12.5, F8.3, F6.1 and F25.20.
    const int widths[] = {12, 8, 6, 25};
    const int decimals[] = {5, 3, 1, 20};
    for (int layout = 0; layout < 4; ++layout) {
        const int width = widths[layout];
        const int digits = decimals[layout];
        for_random_doubles([&](double value) {
            // A value below 1e308 has at most 308 digits before the point; with sign, point and 20
            // decimals that is 330 characters, so the reference is not cut short.
            char reference[512];
            const int length = std::snprintf(reference, sizeof reference, "%*.*f", width, digits, value);
            const std::string field = render_fixed_field(value, width, digits);
            ASSERT_EQ(field.size(), static_cast<std::size_t>(width));
            const bool rounds_to_zero = std::strtod(reference, nullptr) == 0.0;
            // snprintf widens the field when a number does not fit, so a length above width marks
            // an overflow. The C library also keeps the minus of a negative value that rounds to
            // zero. In both cases only the size of the field is checked.
            if (length <= width && !(value < 0 && rounds_to_zero)) {
                ASSERT_EQ(field, reference) << "value " << value;
            }
        });
    }
}

}  // namespace
}  // namespace tbres
