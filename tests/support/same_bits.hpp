#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

namespace tbres::testing {

// Two doubles are the same result when their bits agree, or when both are
// NaN (the language leaves a NaN's sign and payload open).
inline ::testing::AssertionResult same_bits(double want, double got) {
    if (std::bit_cast<std::uint64_t>(want) == std::bit_cast<std::uint64_t>(got) ||
        (std::isnan(want) && std::isnan(got))) {
        return ::testing::AssertionSuccess();
    }
    char text[96];
    std::snprintf(text, sizeof text, "want %.17g got %.17g", want, got);
    return ::testing::AssertionFailure() << text;
}

// The value rounded to three significant digits, e.g. "7.28e-03".
inline std::string three_digits(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2e", value);
    return text;
}

}  // namespace tbres::testing
