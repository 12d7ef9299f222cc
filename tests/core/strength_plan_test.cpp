#include "core/strength_plan.hpp"

#include <cstddef>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/resonance_cases.hpp"
#include "support/same_bits.hpp"
#include "core/reduce_samples.hpp"
#include "core/strength.hpp"
#include "core/strength_plan.hpp"

namespace tbres {
namespace {

using testing::ResonanceCase;
using testing::same_bits;

const ResonanceCase two_longitudes{"jupiter_saturn", 5, 6, 2, -5, 2, 0.3, 35.0, 127.0};

void expect_same_result(const Strength& want, const Strength& got) {
    for (std::size_t j = 0; j < want.rho.size(); ++j) {
        EXPECT_TRUE(same_bits(want.rho[j], got.rho[j])) << "rho at " << 10 * j << " deg";
    }
    EXPECT_TRUE(same_bits(want.mean, got.mean));
    EXPECT_TRUE(same_bits(want.drho, got.drho));
    EXPECT_EQ(want.kepler_failures, got.kepler_failures);
}

// Threads that share a plan, each taking runs of samples of different
// lengths in scrambled order (so that every sample sits in another lane than
// it does for compute_strength), give compute_strength's bits.
TEST(StrengthPlan, RunsFromSeveralThreadsInScrambledOrderMatchTheStrength) {
    const PlanetTable planets;
    const StrengthArgs args = two_longitudes.args(planets);
    const Strength want = compute_strength(planets, args);

    StrengthPlan plan;
    plan.prepare(planets, args);
    std::vector<double> rho(sigma_samples);
    constexpr int workers = 4;
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w) {
        threads.emplace_back([&plan, &rho, w] {
            KernelScratch scratch(plan.grid().samples);
            // Runs of 3 and of 1 samples: 7 and 12 are coprime, so q -> 7q
            // mod 12 visits every run of 3 once.
            for (int q = 11 - w; q >= 0; q -= workers) {
                const int first = (7 * q) % 12 * 3;
                if (q % 2 == 0) {
                    plan.rho_samples(first, 3, &rho[static_cast<std::size_t>(first)], scratch);
                } else {
                    for (int j = first + 2; j >= first; --j) {
                        rho[static_cast<std::size_t>(j)] = plan.rho_sample(j, scratch);
                    }
                }
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    expect_same_result(want, reduce_samples(rho, plan.kepler_failures()));
}

TEST(StrengthPlan, PreparingAgainKeepsNothingOfTheLastResonance) {
    const PlanetTable planets;
    const ResonanceCase before{"uranus_neptune", 7, 8, 1, -1, -1, 0.995, 20.0, 300.0};
    const ResonanceCase after{"venus_earth", 2, 3, 1, 1, -3, 0.1, 5.0, 40.0};

    StrengthPlan fresh;
    fresh.prepare(planets, after.args(planets));
    StrengthPlan reused;
    reused.prepare(planets, before.args(planets));
    reused.prepare(planets, after.args(planets));
    KernelScratch scratch(fresh.grid().samples);
    for (const int j : {0, 13, 35}) {
        EXPECT_TRUE(same_bits(fresh.rho_sample(j, scratch), reused.rho_sample(j, scratch)))
            << "sample " << j;
    }
    EXPECT_EQ(fresh.kepler_failures(), reused.kepler_failures());
}

}  // namespace
}  // namespace tbres
