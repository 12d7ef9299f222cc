#include "core/strength_engine.hpp"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>
#if defined(__x86_64__)
#include <xmmintrin.h>
#endif

#include <algorithm>
#include <cfenv>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/engine_shelf.hpp"
#include "core/errors.hpp"
#include "core/processors.hpp"
#include "core/strength.hpp"
#include "support/resonance_cases.hpp"
#include "support/strength_bits.hpp"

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
    {"venus_earth", 2, 3, 1, -2, 3, 0.05, 2.0, 90.0},
};

struct Delivered {
    std::size_t job;
    Strength result;
};

class StrengthEngineTest : public ::testing::Test {
protected:
    StrengthInput input_of(std::size_t job) const { return survey[job].input(planets); }

    // The jobs computed on the engine, as delivered, each with the input
    // input_of gave for it.
    std::vector<Delivered> compute_on(StrengthEngine& engine, std::size_t count) const {
        std::vector<Delivered> delivered;
        engine.compute(
            planets, count, [&](std::size_t job) { return input_of(job); },
            [&](std::size_t job, const StrengthInput& input, const Strength& result) {
                const StrengthInput want = input_of(job);
                EXPECT_EQ(input.resonance.k1, want.resonance.k1) << job;
                EXPECT_EQ(input.resonance.k2, want.resonance.k2) << job;
                EXPECT_EQ(input.orbit.argper, want.orbit.argper) << job;
                delivered.push_back({job, result});
            });
        return delivered;
    }

    // The whole survey computed one by one on this thread.
    std::vector<Strength> expected() const {
        std::vector<Strength> results;
        for (std::size_t job = 0; job < survey.size(); ++job) {
            results.push_back(compute_strength(planets, input_of(job)));
        }
        return results;
    }

    void expect_whole_survey(const std::vector<Delivered>& delivered) const {
        const std::vector<Strength> want = expected();
        ASSERT_EQ(delivered.size(), want.size());
        for (std::size_t n = 0; n < delivered.size(); ++n) {
            SCOPED_TRACE(survey[n].name);
            EXPECT_EQ(delivered[n].job, n);
            expect_same_strength(want[n], delivered[n].result);
        }
    }

    const PlanetTable planets;
};

TEST_F(StrengthEngineTest, AnyNumberOfThreadsGivesTheSameBitsInJobOrder) {
    for (const unsigned threads : {1U, 2U, 3U, available_processors()}) {
        SCOPED_TRACE(::testing::Message() << threads << " threads");
        StrengthEngine engine(threads);
        expect_whole_survey(compute_on(engine, survey.size()));
    }
}

// Whatever throws, whichever callback it comes from, the computation stops
// and the same engine then computes the next list correctly.
// On a grid whose sigma samples do not fill the last run of the kernel's
// lanes, with fewer mean anomalies, as on the method's grid.
TEST_F(StrengthEngineTest, AnotherGridGivesTheSameBitsOnAnyNumberOfThreads) {
    const StrengthGrid grid{48, 13};
    for (const unsigned threads : {1U, 3U}) {
        SCOPED_TRACE(::testing::Message() << threads << " threads");
        StrengthEngine engine(threads, grid);
        const std::vector<Delivered> delivered = compute_on(engine, survey.size());
        ASSERT_EQ(delivered.size(), survey.size());
        for (std::size_t n = 0; n < delivered.size(); ++n) {
            SCOPED_TRACE(survey[n].name);
            ASSERT_EQ(delivered[n].result.rho.size(), 13U);
            expect_same_strength(compute_strength(planets, input_of(n), grid),
                                 delivered[n].result);
        }
    }
    EXPECT_THROW(StrengthEngine(1, StrengthGrid{180, 0}), InvalidInput);
}

TEST_F(StrengthEngineTest, ExceptionFromACallbackCancelsAndTheEngineStaysCorrect) {
    enum class Thrower { input, delivery, poll };
    for (const Thrower thrower : {Thrower::input, Thrower::delivery, Thrower::poll}) {
        SCOPED_TRACE(static_cast<int>(thrower));
        StrengthEngine engine(3);
        std::vector<std::size_t> delivered;
        const auto input = [&](std::size_t job) {
            // Jobs 0..3 are admitted, and being computed, before job 4's
            // input is asked for.
            if (thrower == Thrower::input && job == 4) {
                throw std::runtime_error("bad row");
            }
            return input_of(job);
        };
        const auto deliver = [&](std::size_t job, const StrengthInput&, const Strength&) {
            delivered.push_back(job);
            if (thrower == Thrower::delivery && job == 1) {
                throw std::runtime_error("output failed");
            }
        };
        const auto poll = [&] {
            if (thrower == Thrower::poll) {
                throw std::runtime_error("interrupted");
            }
        };
        EXPECT_THROW(engine.compute(planets, survey.size(), input, deliver, poll),
                     std::runtime_error);
        if (thrower == Thrower::input) {
            // Whatever came before the bad row, in order, and nothing after.
            EXPECT_LE(delivered.size(), 4U);
            for (std::size_t n = 0; n < delivered.size(); ++n) {
                EXPECT_EQ(delivered[n], n);
            }
        } else {
            const std::vector<std::size_t> before_the_throw[] = {{0, 1}, {}};
            EXPECT_EQ(delivered, before_the_throw[static_cast<int>(thrower) - 1]);
        }
        expect_whole_survey(compute_on(engine, survey.size()));
    }
}

TEST_F(StrengthEngineTest, BadInputIsRefusedBeforeAnythingRuns) {
    StrengthEngine engine(2);
    std::size_t delivered = 0;
    const auto input = [&](std::size_t job) {
        StrengthInput in = input_of(job);
        if (job == 1) {
            in.orbit.e = 1.0;
        }
        return in;
    };
    EXPECT_THROW(engine.compute(planets, 3, input,
                                [&](std::size_t, const StrengthInput&, const Strength&) { ++delivered; }),
                 InvalidInput);
    EXPECT_EQ(delivered, 0U);
    expect_whole_survey(compute_on(engine, survey.size()));
}

TEST_F(StrengthEngineTest, EmptyListDeliversNothing) {
    StrengthEngine engine(2);
    EXPECT_TRUE(compute_on(engine, 0).empty());
}

// Flushes subnormal results (and, on x86-64, inputs) to zero on the calling
// thread, as a host built with fast-math does: the MXCSR's flush-to-zero and
// denormals-are-zero bits on x86-64, the FPCR's flush-to-zero bit on arm64.
// Elsewhere only the rounding mode is changed.
void flush_subnormals_to_zero() {
#if defined(__x86_64__)
    _mm_setcsr(_mm_getcsr() | _MM_FLUSH_ZERO_ON | 0x0040 /* denormals are zero */);
#elif defined(__aarch64__)
    std::uint64_t fpcr = 0;
    asm volatile("mrs %0, fpcr" : "=r"(fpcr));
    fpcr |= std::uint64_t{1} << 24;
    asm volatile("msr fpcr, %0" : : "r"(fpcr));
#endif
}

// A host that rounds upward and flushes subnormals to zero on the thread that
// makes the engine and waits for it changes no result.
TEST_F(StrengthEngineTest, TheHostsFloatingPointEnvironmentChangesNothing) {
    std::vector<Delivered> delivered;
    std::thread host([&] {
        std::fesetround(FE_UPWARD);
        flush_subnormals_to_zero();
        StrengthEngine engine(2);
        delivered = compute_on(engine, survey.size());
    });
    host.join();
    expect_whole_survey(delivered);
}

// The kernel's arrays are not on the stack: a caller's thread with a 64 kB
// stack (a thread pool's, say) computes a strength on its own and runs an
// engine, with the same bits.
TEST_F(StrengthEngineTest, AThreadWithA64kBStackComputesTheSameBits) {
    std::vector<Strength> alone;
    std::vector<Delivered> delivered;
    std::function<void()> work = [&] {
        for (std::size_t job = 0; job < survey.size(); ++job) {
            alone.push_back(compute_strength(planets, input_of(job)));
        }
        StrengthEngine engine(2);
        delivered = compute_on(engine, survey.size());
    };
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    // The system's least where that is more (128 kB on arm64, whose pages
    // may be 64 kB).
    const std::size_t stack =
        std::max(std::size_t{64} * 1024, static_cast<std::size_t>(PTHREAD_STACK_MIN));
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, stack), 0);
    pthread_t thread;
    const auto run = [](void* body) -> void* {
        (*static_cast<std::function<void()>*>(body))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, run, &work), 0);
    ASSERT_EQ(pthread_join(thread, nullptr), 0);
    pthread_attr_destroy(&attributes);
    const std::vector<Strength> want = expected();
    ASSERT_EQ(alone.size(), want.size());
    for (std::size_t n = 0; n < want.size(); ++n) {
        SCOPED_TRACE(survey[n].name);
        expect_same_strength(want[n], alone[n]);
    }
    expect_whole_survey(delivered);
}

// Thread count 0 follows the processors this thread may run on, and the
// front ends start at most threads_per_processor a processor.
TEST_F(StrengthEngineTest, DefaultThreadCountIsTheAffinityMask) {
    unsigned threads = 0;
    unsigned processors = 0;
    std::vector<unsigned> capped;
    std::thread pinned([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
        processors = available_processors();
        threads = StrengthEngine().thread_count();
        for (const unsigned asked : {0U, 3U, 4U, 5U, 4096U}) {
            capped.push_back(capped_thread_count(asked));
        }
    });
    pinned.join();
    EXPECT_EQ(processors, 1U);
    EXPECT_EQ(threads, 1U);
    EXPECT_EQ(capped, (std::vector<unsigned>{1, 3, 4, 4, 4}));
}

// A shelf gives back the engine it keeps for a thread count and grid, makes
// another for another, and keeps at most its capacity.
TEST_F(StrengthEngineTest, AShelfKeepsItsEnginesForTheSameThreadsAndGrid) {
    EngineShelf shelf(2);
    std::unique_ptr<StrengthEngine> first = shelf.take(2, StrengthGrid{});
    const StrengthEngine* kept = first.get();
    shelf.put_back(std::move(first));
    std::unique_ptr<StrengthEngine> again = shelf.take(2, StrengthGrid{});
    EXPECT_EQ(again.get(), kept);
    EXPECT_NE(shelf.take(3, StrengthGrid{}).get(), kept);
    std::unique_ptr<StrengthEngine> doubled = shelf.take(2, StrengthGrid{360, 36});
    EXPECT_NE(doubled.get(), kept);
    EXPECT_EQ(doubled->grid(), (StrengthGrid{360, 36}));
    expect_whole_survey(compute_on(*again, survey.size()));
    // Three put back: the oldest is ended, the last two are kept.
    const StrengthEngine* kept_doubled = doubled.get();
    auto one = std::make_unique<StrengthEngine>(1);
    const StrengthEngine* kept_one = one.get();
    shelf.put_back(std::move(again));
    shelf.put_back(std::move(doubled));
    shelf.put_back(std::move(one));
    EXPECT_EQ(shelf.take(2, StrengthGrid{360, 36}).get(), kept_doubled);
    EXPECT_EQ(shelf.take(1, StrengthGrid{}).get(), kept_one);
}

}  // namespace
}  // namespace tbres::testing
