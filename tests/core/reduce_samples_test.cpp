#include "core/reduce_samples.hpp"

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "support/same_bits.hpp"

namespace tbres {
namespace {

using testing::same_bits;
using Samples = std::vector<double>;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

Samples filled(double value, int count = sigma_samples) { return Samples(count, value); }

Samples ascending_to(int count) {
    Samples rho(static_cast<std::size_t>(count));
    for (int j = 0; j < count; ++j) {
        rho[static_cast<std::size_t>(j)] = j + 1.0;
    }
    return rho;
}

struct ReductionCase {
    const char* name;
    Samples rho;
    double mean;
    double drho;
};

std::array<ReductionCase, 9> reduction_cases() {
    const Samples ascending = ascending_to(sigma_samples);
    // 2^53 + 1 rounds back to 2^53: summed from the first sample the ones are
    // all lost, summed in any other order some of them count.
    Samples order_matters = filled(1.0);
    order_matters[0] = 0x1p53;
    Samples one_nan = ascending;
    one_nan[4] = nan;
    Samples lone_value = filled(nan);
    lone_value[20] = 0.25;
    return {{
        {"ascending", ascending, 18.5, 17.5},
        {"summed in index order", order_matters, 0x1p53 / 36.0, (0x1p53 - 1.0) * 0.5},
        // The running minimum starts at 999999 and no sample is below it.
        {"all above the starting minimum", filled(2e6), 2e6, (2e6 - 999999.0) * 0.5},
        {"all below the starting maximum", filled(-2e6), -2e6, (-999999.0 + 2e6) * 0.5},
        {"one NaN", one_nan, nan, 17.5},
        {"one value among NaN", lone_value, nan, 0.0},
        // Other counts of samples: the mean divides by their count.
        {"72 ascending", ascending_to(72), 36.5, 35.5},
        {"12 ascending", ascending_to(12), 6.5, 5.5},
        {"a single sample", filled(0.125, 1), 0.125, 0.0},
    }};
}

TEST(ReduceSamples, MeanAndHalfRangeOfTheSamples) {
    for (const ReductionCase& c : reduction_cases()) {
        SCOPED_TRACE(c.name);
        const Strength r = reduce_samples(c.rho, 42);
        EXPECT_TRUE(same_bits(c.mean, r.mean));
        EXPECT_TRUE(same_bits(c.drho, r.drho));
        EXPECT_EQ(r.kepler_failures, 42);
        ASSERT_EQ(r.rho.size(), c.rho.size());
        for (std::size_t j = 0; j < c.rho.size(); ++j) {
            EXPECT_TRUE(same_bits(c.rho[j], r.rho[j]));
        }
    }
}

// The method's bounds would give -999999: a number that no sample holds.
TEST(ReduceSamples, AllNaNGivesNaN) {
    const Strength r = reduce_samples(filled(nan), 0);
    EXPECT_TRUE(std::isnan(r.mean));
    EXPECT_TRUE(std::isnan(r.drho));
}

}  // namespace
}  // namespace tbres
