// A task that throws on one of the engine's threads: this program replaces
// the global allocation functions so that a test can make the engine's
// threads run out of memory while the test's own thread does not.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <vector>

#include "core/strength.hpp"
#include "core/strength_engine.hpp"
#include "support/resonance_cases.hpp"
#include "support/strength_bits.hpp"

namespace {

// While set, allocations of a megabyte or more fail on every thread but the
// ones that say they are exempt: a plan's tables are larger, a job's
// records smaller.
std::atomic<bool> refuse_large{false};
thread_local bool exempt = false;

void* allocate(std::size_t size, std::size_t alignment) {
    if (size >= (std::size_t{1} << 20) && !exempt && refuse_large.load(std::memory_order_relaxed)) {
        throw std::bad_alloc();
    }
    const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    void* memory = alignment <= alignof(std::max_align_t) ? std::malloc(rounded == 0 ? 1 : rounded)
                                                          : std::aligned_alloc(alignment, rounded);
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    return memory;
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size, alignof(std::max_align_t)); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocate(size, static_cast<std::size_t>(alignment));
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }

namespace tbres::testing {
namespace {

const ResonanceCase cases[] = {
    {"jupiter_saturn", 5, 6, 1, -2, -1, 0.3, 35.0, 127.0},
    {"jupiter_saturn_k2_2", 5, 6, 2, -5, 2, 0.3, 35.0, 127.0},
    {"earth_mars", 3, 4, 1, 1, -3, 0.1, 5.0, 60.0},
};

// The plans are made on the engine's threads, so running out of memory
// there is the first failure a worker can meet: compute() throws it on the
// caller's thread instead of ending the process, and the same engine then
// computes the list correctly.
TEST(StrengthEngineFailure, ATaskThatThrowsOnAWorkerLeavesComputeOnTheCallersThread) {
    exempt = true;
    const PlanetTable planets;
    const auto input_of = [&](std::size_t job) { return cases[job].input(planets); };
    StrengthEngine engine(3);
    std::size_t delivered = 0;
    refuse_large = true;
    EXPECT_THROW(engine.compute(planets, std::size(cases), input_of,
                                [&](std::size_t, const StrengthInput&, const Strength&) {
                                    ++delivered;
                                }),
                 std::bad_alloc);
    refuse_large = false;
    EXPECT_EQ(delivered, 0U);

    std::vector<Strength> results;
    engine.compute(planets, std::size(cases), input_of,
                   [&](std::size_t, const StrengthInput&, const Strength& result) {
                       results.push_back(result);
                   });
    ASSERT_EQ(results.size(), std::size(cases));
    for (std::size_t job = 0; job < results.size(); ++job) {
        SCOPED_TRACE(cases[job].name);
        expect_same_strength(compute_strength(planets, input_of(job)), results[job]);
    }
}

}  // namespace
}  // namespace tbres::testing
