#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "resonance_cases.hpp"
#include "support/same_bits.hpp"
#include "strength/fuerza3.hpp"
#include "strength/strength_pool.hpp"

namespace tbres::testing {
namespace {

// A short survey's worth of resonances: several planet pairs and |k2| up to
// 3, so that tasks of different lengths overlap.
const std::vector<ResonanceCase> survey = {
    {"jupiter_saturn", 5, 6, 1, -2, -1, 0.3, 35.0, 127.0},
    {"jupiter_saturn_k2_2", 5, 6, 2, -5, 2, 0.3, 35.0, 127.0},
    {"earth_mars", 3, 4, 1, 1, -3, 0.1, 5.0, 60.0},
    {"jupiter_saturn_high", 5, 6, 2, -5, 1, 0.0, 0.0, -40.0},
    {"uranus_neptune", 7, 8, 1, -3, 3, 0.2, 150.0, 10.0},
    {"mars_jupiter", 4, 5, 3, -1, -1, 0.5, 20.0, 300.0},
    {"venus_earth", 2, 3, 1, 2, -3, 0.05, 2.0, 90.0},
};

struct Delivered {
    std::int32_t m;
    StrengthResult result;
};

std::vector<Delivered> compute_with(unsigned threads, const PlanetTable& planets) {
    StrengthPool pool(threads);
    std::vector<Delivered> delivered;
    pool.compute(
        planets, static_cast<std::int32_t>(survey.size()),
        [&](std::int32_t m) { return survey[static_cast<std::size_t>(m - 1)].args(planets); },
        [&](std::int32_t m, const StrengthResult& result) { delivered.push_back({m, result}); });
    return delivered;
}

void expect_same_result(const StrengthResult& want, const StrengthResult& got) {
    for (std::size_t j = 0; j < want.rho.size(); ++j) {
        EXPECT_TRUE(same_bits(want.rho[j], got.rho[j])) << "rho sample " << j + 1;
    }
    EXPECT_TRUE(same_bits(want.mean, got.mean));
    EXPECT_TRUE(same_bits(want.drho, got.drho));
    EXPECT_EQ(want.kepler_failures, got.kepler_failures);
}

TEST(StrengthPool, AnyNumberOfThreadsGivesFuerza3sBitsInListOrder) {
    const PlanetTable planets = make_planet_table();
    std::vector<StrengthResult> expected;
    for (const ResonanceCase& resonance : survey) {
        expected.push_back(fuerza3(planets, resonance.args(planets)));
    }
    const unsigned machine = std::max(1U, std::thread::hardware_concurrency());
    for (const unsigned threads : {1U, 2U, 3U, machine}) {
        SCOPED_TRACE(::testing::Message() << threads << " threads");
        const std::vector<Delivered> delivered = compute_with(threads, planets);
        ASSERT_EQ(delivered.size(), survey.size());
        for (std::size_t n = 0; n < delivered.size(); ++n) {
            EXPECT_EQ(delivered[n].m, static_cast<std::int32_t>(n + 1));
            expect_same_result(expected[n], delivered[n].result);
        }
    }
}

TEST(StrengthPool, FailureWhileDeliveringStopsTheComputationAndLeavesThePoolUsable) {
    const PlanetTable planets = make_planet_table();
    StrengthPool pool(3);
    const auto args_of = [&](std::int32_t m) {
        return survey[static_cast<std::size_t>(m - 1)].args(planets);
    };
    std::vector<std::int32_t> delivered;
    EXPECT_THROW(pool.compute(planets, static_cast<std::int32_t>(survey.size()), args_of,
                              [&](std::int32_t m, const StrengthResult&) {
                                  delivered.push_back(m);
                                  if (m == 2) {
                                      throw std::runtime_error("results file failed");
                                  }
                              }),
                 std::runtime_error);
    EXPECT_EQ(delivered, (std::vector<std::int32_t>{1, 2}));

    StrengthResult first{};
    pool.compute(planets, 1, args_of,
                 [&](std::int32_t, const StrengthResult& result) { first = result; });
    expect_same_result(fuerza3(planets, survey[0].args(planets)), first);
}

TEST(StrengthPool, EmptyListDeliversNothing) {
    const PlanetTable planets = make_planet_table();
    StrengthPool pool(2);
    int calls = 0;
    pool.compute(
        planets, 0, [&](std::int32_t) { ++calls; return survey[0].args(planets); },
        [&](std::int32_t, const StrengthResult&) { ++calls; });
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace tbres::testing
