/*
 * Checks a pool that spreads numbered tasks over its threads and returns from run() once the batch
 * is over. Tasks record what happened in counters or vectors owned by the test, which reads them
 * after run() returns. An optional second callable runs beside the tasks, and with an interval it
 * is called repeatedly. Exceptions from either side are expected to come out of run().
 */
#include "core/work_pool.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cfenv>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace tbres {
namespace {

using namespace std::chrono_literals;

TEST(WorkPool, RunsEveryIndexOnceForAnyThreadAndTaskCount) {
    for (const unsigned threads : {1U, 3U, 8U}) {
        WorkPool pool(threads);
        // One pool serves all four batches, from an empty one to 257 tasks, which neither 3 nor 8
        // threads divide evenly.
        for (const std::size_t count : {0UL, 1UL, 2UL, 257UL}) {
            std::vector<std::atomic<int>> runs(count);
            pool.run(count, [&](std::size_t i) { ++runs[i]; });
            for (std::size_t i = 0; i < count; ++i) {
                EXPECT_EQ(runs[i].load(), 1)
                    << threads << " threads, " << count << " tasks, task " << i;
            }
        }
    }
}

TEST(WorkPool, TheFirstFailureStopsTheBatchAndThePoolRunsTheNextOne) {
    // A single thread lets the tasks append to a plain vector without a lock and fixes their
    // order: 0, 1, 2, then none of 3 to 9.
    WorkPool pool(1);
    std::vector<int> ran;
    const auto failing = [&](std::size_t i) {
        ran.push_back(static_cast<int>(i));
        if (i == 2) {
            throw std::runtime_error("task 2");
        }
    };
    EXPECT_THROW(pool.run(10, failing), std::runtime_error);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));

    std::atomic<int> after{0};
    pool.run(5, [&](std::size_t) { ++after; });
    EXPECT_EQ(after.load(), 5);
}

// The caller's side runs while the tasks do: the tasks wait for it here.
TEST(WorkPool, BesideRunsOnTheCallingThreadWhileTheTasksRun) {
    WorkPool pool(2);
    std::atomic<bool> released{false};
    std::atomic<int> done{0};
    const std::thread::id caller = std::this_thread::get_id();
    std::thread::id beside_thread;
    pool.run(
        2,
        [&](std::size_t) {
            // If run() called the second callable only after the tasks, this loop would hang the
            // test.
            while (!released.load()) {
                std::this_thread::yield();
            }
            ++done;
        },
        [&] {
            beside_thread = std::this_thread::get_id();
            released = true;
        });
    EXPECT_EQ(done.load(), 2);
    EXPECT_EQ(beside_thread, caller);

    EXPECT_THROW(pool.run(
                     1, [](std::size_t) {}, [] { throw std::logic_error("beside"); }),
                 std::logic_error);
}

TEST(WorkPool, WaitingIsCalledUntilTheTasksEndAndItsFailureStopsThem) {
    WorkPool pool(1);
    std::atomic<int> waits{0};
    pool.run(
        1,
        [&](std::size_t) {
            // The task cannot end before the second call, so one call alone would never let the
            // batch finish.
            while (waits.load() < 2) {
                std::this_thread::yield();
            }
        },
        [&] { ++waits; }, 1ms);
    EXPECT_GE(waits.load(), 2);

    // Task 0 holds the thread until waiting() has thrown; the others each
    // take a millisecond, so a batch that went on would run for a second.
    std::atomic<bool> stop{false};
    std::atomic<int> started{0};
    const auto task = [&](std::size_t i) {
        ++started;
        while (i == 0 && !stop.load()) {
            std::this_thread::yield();
        }
        std::this_thread::sleep_for(1ms);
    };
    constexpr std::size_t count = 1000;
    EXPECT_THROW(pool.run(
                     count, task,
                     [&] {
                         if (started.load() == 0) {
                             return;
                         }
                         // Must be set before the throw, or task 0 would spin forever.
                         stop = true;
                         throw std::runtime_error("interrupted");
                     },
                     1ms),
                 std::runtime_error);
    // Loose on purpose: a few more tasks may start before the failure is noticed.
    EXPECT_LT(started.load(), 100);
}

TEST(WorkPool, TasksRunInTheDefaultFloatingPointEnvironment) {
    const int saved = std::fegetround();
    // A new thread inherits its creator's rounding mode, so upward rounding is set only around the
    // constructor.
    std::fesetround(FE_UPWARD);
    WorkPool pool(2);
    std::fesetround(saved);
    std::vector<int> rounding(4);
    pool.run(rounding.size(), [&](std::size_t i) { rounding[i] = std::fegetround(); });
    for (const int mode : rounding) {
        EXPECT_EQ(mode, FE_TONEAREST);
    }
}

}  // namespace
}  // namespace tbres
