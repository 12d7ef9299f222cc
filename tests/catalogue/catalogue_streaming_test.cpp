// Reading a catalogue must not allocate per line: memory stays constant
// however many bodies the file holds. This program counts every allocation
// of the process (allocation_count.cpp), so it holds no other tests.
#include <gtest/gtest.h>

#include <istream>

#include "allocation_count.hpp"
#include "catalogue/catalogue_reader.hpp"
#include "synthetic_catalogue.hpp"

namespace tbres::catalogue {
namespace {

using testing::SyntheticCatalogue;
using testing::allocation_count;

constexpr std::uint64_t body_count = 100000;

// Reads the whole stream and returns the allocations made after the first
// body; the caller's body has room for every name.
std::size_t allocations_after_first_body(SyntheticCatalogue::Kind kind, std::uint64_t& bodies,
                                         std::uint64_t& last_line) {
    SyntheticCatalogue source(kind, body_count);
    std::istream in(&source);
    CatalogueReader reader(in, "synthetic");
    CatalogueBody body;
    body.name.reserve(64);
    bodies = reader.next(body) ? 1 : 0;
    const std::size_t before = allocation_count();
    while (reader.next(body)) {
        ++bodies;
    }
    last_line = body.line;
    return allocation_count() - before;
}

TEST(CatalogueStreaming, AHundredThousandOrbitLinesWithoutAllocating) {
    std::uint64_t bodies = 0;
    std::uint64_t last_line = 0;
    EXPECT_EQ(allocations_after_first_body(SyntheticCatalogue::Kind::orbit_lines, bodies, last_line),
              0u);
    EXPECT_EQ(bodies, body_count);
    EXPECT_EQ(last_line, body_count + 2);  // after the two lines of the preamble
}

TEST(CatalogueStreaming, AHundredThousandCsvRowsWithoutAllocating) {
    std::uint64_t bodies = 0;
    std::uint64_t last_line = 0;
    EXPECT_EQ(allocations_after_first_body(SyntheticCatalogue::Kind::csv, bodies, last_line), 0u);
    EXPECT_EQ(bodies, body_count);
    EXPECT_EQ(last_line, body_count + 1);
}

TEST(CatalogueStreaming, TheCheckingPassAllocatesNothingPerBody) {
    // The same pass over ten and over a hundred thousand bodies costs the
    // same allocations: none of them depends on the number of bodies.
    auto pass = [](std::uint64_t count) {
        SyntheticCatalogue source(SyntheticCatalogue::Kind::orbit_lines, count);
        std::istream in(&source);
        const std::size_t before = allocation_count();
        const CatalogueSummary summary = check_catalogue(in, "synthetic");
        EXPECT_EQ(summary.bodies, count);
        return allocation_count() - before;
    };
    EXPECT_EQ(pass(10), pass(body_count));
}

}  // namespace
}  // namespace tbres::catalogue
