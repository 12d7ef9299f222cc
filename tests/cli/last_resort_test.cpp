#include "cli/last_resort.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace tbres::cli {
namespace {

// An exception that nothing foresaw, out of the run or out of one of its
// threads, ends with status 1 and one line on standard error.
TEST(LastResort, AnUnforeseenExceptionIsOneLineAndStatusOne) {
    testing::internal::CaptureStderr();
    bool failed = false;
    const int status = run_guarded(
        "tbres",
        []() -> int { throw std::logic_error("a fault\nof the program"); },
        [&failed] { failed = true; });
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "tbres: internal error: a fault\\nof the program; the output holds the rows "
              "completed so far\n");
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(failed);

    testing::internal::CaptureStderr();
    EXPECT_EQ(run_guarded("tbres-mpi", []() -> int { throw 42; }), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "tbres-mpi: internal error: an exception of unknown type; the output holds the rows "
              "completed so far\n");

    EXPECT_EQ(run_guarded("tbres", [] { return 3; }), 3);
}

TEST(LastResortDeathTest, AnExceptionEscapingAThreadIsOneLineAndStatusOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(run_guarded("tbres",
                            [] {
                                std::thread([] { throw std::runtime_error("lost"); }).join();
                                return 0;
                            }),
                testing::ExitedWithCode(1),
                "^tbres: internal error: lost; the output holds the rows completed so far\n$");
}

}  // namespace
}  // namespace tbres::cli
