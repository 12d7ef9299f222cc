#include "frontend/verification_cost.hpp"

#include <gtest/gtest.h>

#include "core/errors.hpp"

namespace tbres::frontend {
namespace {

// A grid whose rows would not fit in the machine's memory is refused with
// the bound; one that fits, or a machine that does not say, is taken.
TEST(VerificationCost, AGridBeyondTheMachinesMemoryIsRefusedWithTheBound) {
    const std::uint64_t particles = 10001ULL * 3600ULL;
    const std::uint64_t memory = 2'000'000'000ULL;
    try {
        check_grid_memory(particles, memory, "--a-points 10001 and --sigma-points 3600");
        FAIL() << "a grid of " << particles << " particles fitted in 2 GB";
    } catch (const InvalidInput& refusal) {
        const std::string message = refusal.what();
        EXPECT_EQ(message.rfind("--a-points 10001 and --sigma-points 3600 make 36003600 "
                                "particles, whose rows would need ",
                                0),
                  0U)
            << message;
        EXPECT_NE(message.find(" GB, more than this machine's 2.0 GB: at most " +
                               std::to_string(memory / bytes_per_particle) + " particles here"),
                  std::string::npos)
            << message;
    }
    EXPECT_NO_THROW(check_grid_memory(memory / bytes_per_particle, memory, "grid"));
    EXPECT_NO_THROW(check_grid_memory(particles, 0, "grid"));
}

// The estimate of the default grid (648 particles over 1e5 years in steps
// of 0.05, with the three 500-year trial runs of its mean starting a) on 15
// threads is within a factor 2 of the 13.1 s its run was measured to take
// on 15 processors; durations read in the unit that suits them.
TEST(VerificationCost, EstimatesTheMeasuredTimeAndWritesItReadably) {
    VerificationSettings s;
    s.a_points = 81;
    s.sigma_points = 8;
    EXPECT_GT(estimated_seconds(s, 15), 13.1 / 2.0);
    EXPECT_LT(estimated_seconds(s, 15), 13.1 * 2.0);
    EXPECT_EQ(duration_text(600.0), "10 min");
    EXPECT_EQ(duration_text(3.0 * 3600.0), "3.0 hours");
    EXPECT_EQ(duration_text(35.0 * 86400.0), "35.0 days");
}

}  // namespace
}  // namespace tbres::frontend
