#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/position_row_memo.hpp"

namespace tbres::testing {
namespace {

constexpr std::size_t row_length = 5;

std::uint64_t key_of(double lead) { return std::bit_cast<std::uint64_t>(lead); }

// The entries a row of `key` is filled with here.
std::uint32_t entry(std::uint64_t key, std::size_t l) {
    return static_cast<std::uint32_t>(key * 7 + l);
}

void fill(const PositionRowMemo::Row& row, std::uint64_t key) {
    for (std::size_t l = 0; l < row_length; ++l) {
        row.claimed[l] = entry(key, l);
    }
}

void expect_entries(const PositionRowMemo::Row& row, std::uint64_t key) {
    ASSERT_NE(row.found, nullptr);
    for (std::size_t l = 0; l < row_length; ++l) {
        EXPECT_EQ(row.found[l], entry(key, l)) << l;
    }
}

// The life of rows: claimed once, then found with the entries written; a row
// claimed and not yet published, an abandoned row, a lead whose bits are
// reserved and a lead past the room left are never found; reset() empties.
TEST(PositionRowMemo, RowsAreFoundOnlyOncePublished) {
    PositionRowMemo memo(row_length, 3);
    const std::uint64_t first = key_of(1.25);
    const std::uint64_t second = key_of(-0.0);
    const std::uint64_t dropped = key_of(3.5);

    const PositionRowMemo::Row claim = memo.find(first);
    ASSERT_NE(claim.claimed, nullptr);
    EXPECT_EQ(claim.found, nullptr);
    const PositionRowMemo::Row meanwhile = memo.find(first);
    EXPECT_EQ(meanwhile.found, nullptr);
    EXPECT_EQ(meanwhile.claimed, nullptr);
    fill(claim, first);
    memo.publish(claim, first);
    expect_entries(memo.find(first), first);

    const PositionRowMemo::Row other = memo.find(second);
    ASSERT_NE(other.claimed, nullptr);
    fill(other, second);
    memo.publish(other, second);
    expect_entries(memo.find(second), second);
    expect_entries(memo.find(first), first);

    const PositionRowMemo::Row given_up = memo.find(dropped);
    ASSERT_NE(given_up.claimed, nullptr);
    memo.abandon(given_up, dropped);
    EXPECT_EQ(memo.find(dropped).found, nullptr);
    EXPECT_EQ(memo.find(dropped).claimed, nullptr);

    // The three rows are taken: a fourth lead is neither found nor claimed.
    EXPECT_EQ(memo.find(key_of(7.0)).claimed, nullptr);
    EXPECT_EQ(memo.find(key_of(7.0)).found, nullptr);
    for (const std::uint64_t reserved : {~std::uint64_t{0}, ~std::uint64_t{1}}) {
        EXPECT_EQ(memo.find(reserved).claimed, nullptr);
    }

    memo.reset();
    const PositionRowMemo::Row again = memo.find(first);
    EXPECT_EQ(again.found, nullptr);
    EXPECT_NE(again.claimed, nullptr);
}

// Threads asking for the same leads in different orders: each lead is
// claimed by one thread at most, and whoever finds a row reads the entries
// its claimer wrote.
TEST(PositionRowMemo, ThreadsFindWhatTheClaimerWrote) {
    constexpr std::size_t leads = 2000;
    PositionRowMemo memo(row_length, leads);
    std::atomic<int> claims[leads] = {};
    std::atomic<bool> wrong{false};
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round) {
                for (std::size_t k = 0; k < leads; ++k) {
                    const std::size_t n = (k * (2 * t + 1) + t) % leads;
                    const std::uint64_t key = key_of(0.001 * static_cast<double>(n));
                    const PositionRowMemo::Row row = memo.find(key);
                    if (row.claimed != nullptr) {
                        claims[n].fetch_add(1);
                        fill(row, key);
                        memo.publish(row, key);
                    } else if (row.found != nullptr) {
                        for (std::size_t l = 0; l < row_length; ++l) {
                            wrong = wrong || row.found[l] != entry(key, l);
                        }
                    }
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_FALSE(wrong);
    for (std::size_t n = 0; n < leads; ++n) {
        EXPECT_LE(claims[n].load(), 1) << n;
    }
    for (std::size_t n = 0; n < leads; n += 7) {
        const std::uint64_t key = key_of(0.001 * static_cast<double>(n));
        if (claims[n].load() == 1) {
            expect_entries(memo.find(key), key);
        }
    }
}

TEST(PositionRowMemo, EmptyShapesAreRefused) {
    EXPECT_THROW(PositionRowMemo(0, 4), std::invalid_argument);
    EXPECT_THROW(PositionRowMemo(4, 0), std::invalid_argument);
}

}  // namespace
}  // namespace tbres::testing
