#include "survey/resonance_search.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "reference/all_pairs_removal.hpp"

namespace tbres {
namespace {

const double nan = std::numeric_limits<double>::quiet_NaN();

SearchBounds bounds_of(double max_p, double max_q, std::int32_t initial, std::int32_t final,
                       double a_min, double a_max) {
    return SearchBounds{max_p,   static_cast<std::int32_t>(max_p), max_q, initial, final,
                        a_min, a_max};
}

// The worked example: Jupiter and Saturn, 2.8 to 3.0 au.
const SearchBounds worked_example = bounds_of(8.0, 4.0, 5, 6, 2.8, 3.0);

// The enumeration transcribed as the method writes it, every candidate kept
// (no capacity).
std::vector<Resonance> plain_candidates(const SearchBounds& b, const PlanetTable& planets) {
    std::vector<Resonance> found;
    const std::int32_t n_max = b.max_p_int;
    for (std::int32_t p1 = b.initial_planet; p1 <= b.final_planet; ++p1) {
        for (std::int32_t p2 = p1 + 1; p2 <= b.final_planet; ++p2) {
            for (std::int32_t k0 = 1; k0 <= n_max; ++k0) {
                for (std::int32_t k1 = -n_max; k1 <= n_max; ++k1) {
                    if (k1 == 0) {
                        continue;
                    }
                    for (std::int32_t k2 = -n_max; k2 <= n_max; ++k2) {
                        if (k2 == 0) {
                            continue;
                        }
                        if (k1 > 0 && k2 > 0) {
                            continue;
                        }
                        const double rk0 = k0;
                        const double rk1 = k1;
                        const double rk2 = k2;
                        const double p = rk0 + std::abs(rk1) + std::abs(rk2);
                        const double q = std::abs(rk0 + rk1 + rk2);
                        double s = rk1 * planets.xnpla[p1];
                        s = rk2 * planets.xnpla[p2] + s;
                        const double n = -(s / rk0);
                        if (n <= 0.0) {
                            continue;
                        }
                        const double a = std::pow(n, -0.6666666666666666);
                        if (a <= b.a_max) {
                            if (a >= b.a_min) {
                                if (p <= b.max_p) {
                                    if (q <= b.max_q) {
                                        found.push_back(Resonance{p1, p2, k0, k1, k2, a});
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
    return found;
}

std::string bits_text(double want, double got) {
    char text[80];
    std::snprintf(text, sizeof text, "want %.17g got %.17g", want, got);
    return text;
}

// Compares the resonance list with the given entries: every column, the
// location bit for bit.
void expect_resonances(const ResonanceList& list, const std::vector<Resonance>& want) {
    ASSERT_EQ(list.count(), static_cast<std::int32_t>(want.size()));
    for (std::int32_t i = 1; i <= list.count(); ++i) {
        const Resonance& w = want[static_cast<std::size_t>(i - 1)];
        SCOPED_TRACE("entry " + std::to_string(i));
        EXPECT_EQ(list.npla1(i), w.npla1);
        EXPECT_EQ(list.npla2(i), w.npla2);
        EXPECT_EQ(list.kast(i), w.kast);
        EXPECT_EQ(list.kpla1(i), w.kpla1);
        EXPECT_EQ(list.kpla2(i), w.kpla2);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(list.aast(i)), std::bit_cast<std::uint64_t>(w.aast))
            << bits_text(w.aast, list.aast(i));
    }
}

// The kept list a search must produce from its resonance list: the
// all-pairs removal on a copy, then the compaction as the method writes it.
std::vector<KeptResonance> plain_kept(const ResonanceList& found) {
    static ResonanceList copy;
    copy.clear();
    for (std::int32_t i = 1; i <= found.count(); ++i) {
        copy.append(Resonance{found.npla1(i), found.npla2(i), found.kast(i), found.kpla1(i),
                              found.kpla2(i), found.aast(i)});
    }
    all_pairs_removal(copy);
    std::vector<KeptResonance> kept;
    for (std::int32_t j = 1; j <= copy.count(); ++j) {
        if (copy.ii(j) != 1) {
            kept.push_back(KeptResonance{
                copy.kast(j), copy.kpla1(j), copy.kpla2(j), copy.npla1(j), copy.npla2(j),
                copy.aast(j),
                std::abs(copy.kast(j)) + std::abs(copy.kpla1(j)) + std::abs(copy.kpla2(j))});
        }
    }
    return kept;
}

void expect_kept(const KeptList& kept, const std::vector<KeptResonance>& want) {
    ASSERT_EQ(kept.count(), static_cast<std::int32_t>(want.size()));
    for (std::int32_t m = 1; m <= kept.count(); ++m) {
        const KeptResonance& w = want[static_cast<std::size_t>(m - 1)];
        const KeptResonance& got = kept[m];
        SCOPED_TRACE("kept " + std::to_string(m));
        EXPECT_EQ(got.nkast, w.nkast);
        EXPECT_EQ(got.nkpla1, w.nkpla1);
        EXPECT_EQ(got.nkpla2, w.nkpla2);
        EXPECT_EQ(got.nnpla1, w.nnpla1);
        EXPECT_EQ(got.nnpla2, w.nnpla2);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(got.semi), std::bit_cast<std::uint64_t>(w.semi))
            << bits_text(w.semi, got.semi);
        EXPECT_EQ(got.indice, w.indice);
    }
}

class ResonanceSearchTest : public ::testing::Test {
protected:
    // Runs the search and counts the overflow calls.
    const KeptList& run(const SearchBounds& bounds) {
        overflow_calls = 0;
        return search.run(bounds, planets, [this] { ++overflow_calls; });
    }

    static ResonanceSearch search;
    const PlanetTable planets = make_planet_table();
    std::int64_t overflow_calls = 0;
};

ResonanceSearch ResonanceSearchTest::search;

TEST_F(ResonanceSearchTest, WorkedExampleFindsThreeAndKeepsTwo) {
    const KeptList& kept = run(worked_example);
    const ResonanceList& list = search.resonances();

    const double n5 = planets.xnpla[5];
    const double n6 = planets.xnpla[6];
    const double a1 = std::pow(-((-1.0 * n6 + -2.0 * n5) / 1.0), -0.6666666666666666);
    const double a2 = std::pow(-((1.0 * n6 + -5.0 * n5) / 2.0), -0.6666666666666666);
    const double a3 = std::pow(-((-2.0 * n6 + -4.0 * n5) / 2.0), -0.6666666666666666);
    expect_resonances(list, {{5, 6, 1, -2, -1, a1}, {5, 6, 2, -5, 1, a2}, {5, 6, 2, -4, -2, a3}});
    EXPECT_EQ(std::bit_cast<std::uint64_t>(a3), std::bit_cast<std::uint64_t>(a1))
        << bits_text(a1, a3);
    EXPECT_NEAR(a1, 2.90, 0.005);
    EXPECT_NEAR(a2, 2.99, 0.005);

    EXPECT_EQ(list.ii(1), 0);
    EXPECT_EQ(list.ii(2), 0);
    EXPECT_EQ(list.ii(3), 1);
    expect_kept(kept, {{1, -2, -1, 5, 6, a1, 4}, {2, -5, 1, 5, 6, a2, 8}});
    EXPECT_EQ(overflow_calls, 0);
}

TEST_F(ResonanceSearchTest, BoundsThatAdmitNothing) {
    const std::int32_t big = std::numeric_limits<std::int32_t>::max();
    const std::int32_t low = std::numeric_limits<std::int32_t>::min();
    struct Case {
        const char* name;
        SearchBounds bounds;
    };
    const Case cases[] = {
        {"equal planets", bounds_of(8.0, 4.0, 5, 5, 2.8, 3.0)},
        {"initial above final", bounds_of(8.0, 4.0, 6, 5, 2.8, 3.0)},
        {"largest planet number", bounds_of(8.0, 4.0, big, big, 2.8, 3.0)},
        {"max p 0.5", bounds_of(0.5, 4.0, 5, 6, 2.8, 3.0)},
        {"max p -3", bounds_of(-3.0, 4.0, 5, 6, 2.8, 3.0)},
        {"smallest max p", bounds_of(-2147483648.0, 4.0, 5, 6, 2.8, 3.0)},
        {"a_min above a_max", bounds_of(8.0, 4.0, 5, 6, 3.0, 2.8)},
        {"max q below 0", bounds_of(8.0, -0.5, 5, 6, 2.8, 3.0)},
        {"NaN a_min", bounds_of(8.0, 4.0, 5, 6, nan, 3.0)},
        {"NaN a_max", bounds_of(8.0, 4.0, 5, 6, 2.8, nan)},
        {"NaN max q", bounds_of(8.0, nan, 5, 6, 2.8, 3.0)},
        {"NaN max p", SearchBounds{nan, 8, 4.0, 5, 6, 2.8, 3.0}},
    };
    ASSERT_EQ(cases[5].bounds.max_p_int, low);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(worked_example);  // a full list first: the next run must start empty
        const KeptList& kept = run(c.bounds);
        EXPECT_EQ(search.resonances().count(), 0);
        EXPECT_EQ(kept.count(), 0);
        EXPECT_EQ(overflow_calls, 0);
    }
}

// Entry 1 of the worked example lies at a1 with p 4, q 2; entry 3, its
// multiple, at the same double with p 8, q 4; entry 2 at a2 with p 8, q 2.
TEST_F(ResonanceSearchTest, EveryBoundIsInclusive) {
    run(worked_example);
    const double a1 = search.resonances().aast(1);
    const double a2 = search.resonances().aast(2);
    struct Case {
        const char* name;
        SearchBounds bounds;
        std::vector<std::int32_t> k0s;  // kast of the entries found, in order
    };
    const Case cases[] = {
        {"a_min = a_max = location", bounds_of(8.0, 4.0, 5, 6, a1, a1), {1, 2}},
        {"a_min just above", bounds_of(8.0, 4.0, 5, 6, std::nextafter(a1, 9.0), a1), {}},
        {"a_max just below", bounds_of(8.0, 4.0, 5, 6, a1, std::nextafter(a1, 0.0)), {}},
        {"a_max = location", bounds_of(8.0, 4.0, 5, 6, 2.8, a2), {1, 2, 2}},
        {"a_max just below a2", bounds_of(8.0, 4.0, 5, 6, 2.8, std::nextafter(a2, 0.0)), {1, 2}},
        {"max q just below 4", bounds_of(8.0, std::nextafter(4.0, 0.0), 5, 6, a1, a1), {1}},
        {"max p just below 8",
         SearchBounds{std::nextafter(8.0, 0.0), 8, 4.0, 5, 6, 2.8, 3.0}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(c.bounds);
        std::vector<std::int32_t> k0s;
        for (std::int32_t i = 1; i <= search.resonances().count(); ++i) {
            k0s.push_back(search.resonances().kast(i));
        }
        EXPECT_EQ(k0s, c.k0s);
    }
}

TEST_F(ResonanceSearchTest, FractionalMaxPActsAsItsIntegerPart) {
    const std::vector<Resonance> seven =
        plain_candidates(bounds_of(7.0, 4.0, 5, 6, 2.1, 3.3), planets);
    ASSERT_LT(seven.size(), plain_candidates(bounds_of(8.0, 4.0, 5, 6, 2.1, 3.3), planets).size());
    const SearchBounds fractional = bounds_of(7.9, 4.0, 5, 6, 2.1, 3.3);
    ASSERT_EQ(fractional.max_p_int, 7);
    run(fractional);
    expect_resonances(search.resonances(), seven);
}

// Whole resonance and kept lists against the plain enumeration and the
// all-pairs removal, for surveys with many multiples.
TEST_F(ResonanceSearchTest, MatchesThePlainMethod) {
    const SearchBounds cases[] = {
        bounds_of(16.0, 2.0, 5, 6, 2.1, 3.3),    // Jupiter and Saturn, main belt
        bounds_of(12.0, 12.0, 1, 4, 0.2, 2.0),   // inner planets
        bounds_of(9.5, 3.0, 2, 7, 0.1, 100.0),   // wide interval, many pairs
        bounds_of(20.0, 20.0, 7, 8, 5.0, 60.0),  // Uranus and Neptune
    };
    for (const SearchBounds& b : cases) {
        SCOPED_TRACE("max p " + std::to_string(b.max_p) + ", planets " +
                     std::to_string(b.initial_planet) + ".." + std::to_string(b.final_planet));
        const KeptList& kept = run(b);
        expect_resonances(search.resonances(), plain_candidates(b, planets));
        expect_kept(kept, plain_kept(search.resonances()));
        EXPECT_EQ(overflow_calls, 0);
    }
}

TEST_F(ResonanceSearchTest, MainBeltSurveyListsKnownResonances) {
    const KeptList& kept = run(bounds_of(16.0, 2.0, 5, 6, 2.1, 3.3));
    struct Known {
        std::int32_t k0, k1, k2;
        double near;
    };
    for (const Known& known : {Known{2, -5, 2, 3.1744}, Known{1, -3, 1, 2.7526}}) {
        SCOPED_TRACE(std::to_string(known.k0) + "," + std::to_string(known.k1) + "," +
                     std::to_string(known.k2));
        std::int32_t hits = 0;
        for (std::int32_t m = 1; m <= kept.count(); ++m) {
            const KeptResonance& r = kept[m];
            if (r.nkast == known.k0 && r.nkpla1 == known.k1 && r.nkpla2 == known.k2) {
                ++hits;
                EXPECT_EQ(r.nnpla1, 5);
                EXPECT_EQ(r.nnpla2, 6);
                EXPECT_NEAR(r.semi, known.near, 1e-4);
                EXPECT_EQ(r.indice, std::abs(known.k0) + std::abs(known.k1) + std::abs(known.k2));
            }
        }
        EXPECT_EQ(hits, 1);
    }
}

// All eight planets, max p 24, 0.01 to 1000 au: 113 326 candidates.
const SearchBounds overflowing = bounds_of(24.0, 24.0, 1, 8, 0.01, 1000.0);

TEST_F(ResonanceSearchTest, FullListDropsEveryFurtherCandidateAndCallsOnOverflow) {
    const std::vector<Resonance> all = plain_candidates(overflowing, planets);
    ASSERT_GT(all.size(), static_cast<std::size_t>(resonance_capacity));
    const KeptList& kept = run(overflowing);
    EXPECT_EQ(overflow_calls, static_cast<std::int64_t>(all.size()) - resonance_capacity);
    expect_resonances(search.resonances(),
                      std::vector<Resonance>(all.begin(), all.begin() + resonance_capacity));
    EXPECT_GT(kept.count(), 0);
    EXPECT_LE(kept.count(), resonance_capacity);
}

// An a_max that admits exactly resonance_capacity candidates fills the list
// without a call; the next location up admits one more, which overflows.
TEST_F(ResonanceSearchTest, ExactlyFullListCallsNothing) {
    std::vector<double> locations;
    for (const Resonance& r : plain_candidates(overflowing, planets)) {
        locations.push_back(r.aast);
    }
    std::sort(locations.begin(), locations.end());
    const std::size_t last = static_cast<std::size_t>(resonance_capacity) - 1;
    ASSERT_LT(locations[last], locations[last + 1]);
    ASSERT_LT(locations[last + 1], locations[last + 2]);

    SearchBounds b = overflowing;
    b.a_max = locations[last];
    run(b);
    EXPECT_EQ(search.resonances().count(), resonance_capacity);
    EXPECT_EQ(overflow_calls, 0);

    b.a_max = locations[last + 1];
    run(b);
    EXPECT_EQ(search.resonances().count(), resonance_capacity);
    EXPECT_EQ(overflow_calls, 1);
}

}  // namespace
}  // namespace tbres
