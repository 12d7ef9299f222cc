#include "core/resonance_search.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/errors.hpp"
#include "core/multiple_removal.hpp"
#include "reference/all_pairs_removal.hpp"
#include "support/same_bits.hpp"

namespace tbres {
namespace {

using testing::same_bits;

const double nan = std::numeric_limits<double>::quiet_NaN();

// The bounds of the dialogue's answers: every pair of a range of planets.
SearchBounds bounds_of(double max_p, double max_q, std::int32_t initial, std::int32_t final,
                       double a_min, double a_max) {
    return SearchBounds{max_p, max_q, pairs_in_range(initial, final, PlanetTable()), a_min, a_max};
}

// The worked example: Jupiter and Saturn, 2.8 to 3.0 au.
const SearchBounds worked_example = bounds_of(8.0, 4.0, 5, 6, 2.8, 3.0);

// The enumeration transcribed as the method writes it, for a range of
// planets, every candidate kept (no limit).
std::vector<Resonance> plain_candidates(double max_p, double max_q, std::int32_t initial,
                                        std::int32_t final, double a_min, double a_max,
                                        const PlanetTable& planets) {
    std::vector<Resonance> found;
    const std::int32_t n_max = static_cast<std::int32_t>(max_p);
    for (std::int32_t p1 = initial; p1 <= final; ++p1) {
        for (std::int32_t p2 = p1 + 1; p2 <= final; ++p2) {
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
                        double s = rk1 * planets.planet(p1).mean_motion;
                        s = rk2 * planets.planet(p2).mean_motion + s;
                        const double n = -(s / rk0);
                        if (n <= 0.0) {
                            continue;
                        }
                        const double a = std::pow(n, -0.6666666666666666);
                        if (a <= a_max) {
                            if (a >= a_min) {
                                if (p <= max_p) {
                                    if (q <= max_q) {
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

// Every field equal, the location bit for bit.
void expect_resonances(const std::vector<Resonance>& got, const std::vector<Resonance>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i + 1));
        EXPECT_EQ(got[i].p1, want[i].p1);
        EXPECT_EQ(got[i].p2, want[i].p2);
        EXPECT_EQ(got[i].k0, want[i].k0);
        EXPECT_EQ(got[i].k1, want[i].k1);
        EXPECT_EQ(got[i].k2, want[i].k2);
        EXPECT_TRUE(same_bits(want[i].location, got[i].location));
    }
}

std::vector<std::int32_t> k0s_of(const std::vector<Resonance>& list) {
    std::vector<std::int32_t> k0s;
    for (const Resonance& r : list) {
        k0s.push_back(r.k0);
    }
    return k0s;
}

class ResonanceSearchTest : public ::testing::Test {
protected:
    const PlanetTable planets;
};

TEST_F(ResonanceSearchTest, WorkedExampleFindsThreeAndKeepsTwo) {
    const std::vector<Resonance> found = enumerate_candidates(worked_example, planets).resonances;
    const double n5 = planets.planet(5).mean_motion;
    const double n6 = planets.planet(6).mean_motion;
    const double a1 = std::pow(-((-1.0 * n6 + -2.0 * n5) / 1.0), -0.6666666666666666);
    const double a2 = std::pow(-((1.0 * n6 + -5.0 * n5) / 2.0), -0.6666666666666666);
    const double a3 = std::pow(-((-2.0 * n6 + -4.0 * n5) / 2.0), -0.6666666666666666);
    expect_resonances(found, {{5, 6, 1, -2, -1, a1}, {5, 6, 2, -5, 1, a2}, {5, 6, 2, -4, -2, a3}});
    EXPECT_TRUE(same_bits(a1, a3));
    EXPECT_NEAR(a1, 2.90, 0.005);
    EXPECT_NEAR(a2, 2.99, 0.005);
    EXPECT_EQ(find_multiples(found), (std::vector<bool>{false, false, true}));

    const SearchResult kept = search_resonances(worked_example, planets);
    expect_resonances(kept.resonances, {{5, 6, 1, -2, -1, a1}, {5, 6, 2, -5, 1, a2}});
    EXPECT_EQ(kept.dropped, 0);
    EXPECT_EQ(coefficient_sum(kept.resonances[1]), 8);
    EXPECT_EQ(order(kept.resonances[1]), 2);
    EXPECT_TRUE(same_bits(a1, *nominal_location(planets, {5, 6}, 1, -2, -1)));
}

TEST_F(ResonanceSearchTest, BoundsThatAdmitNothing) {
    const std::int32_t big = std::numeric_limits<std::int32_t>::max();
    struct Case {
        const char* name;
        SearchBounds bounds;
    };
    const Case cases[] = {
        {"equal planets", bounds_of(8.0, 4.0, 5, 5, 2.8, 3.0)},
        {"initial above final", bounds_of(8.0, 4.0, 6, 5, 2.8, 3.0)},
        {"largest planet number", bounds_of(8.0, 4.0, big, big, 2.8, 3.0)},
        {"no pairs", SearchBounds{8.0, 4.0, {}, 2.8, 3.0}},
        {"max p 0.5", bounds_of(0.5, 4.0, 5, 6, 2.8, 3.0)},
        {"max p -3", bounds_of(-3.0, 4.0, 5, 6, 2.8, 3.0)},
        {"smallest max p", bounds_of(-2147483648.0, 4.0, 5, 6, 2.8, 3.0)},
        {"a_min above a_max", bounds_of(8.0, 4.0, 5, 6, 3.0, 2.8)},
        {"max q below 0", bounds_of(8.0, -0.5, 5, 6, 2.8, 3.0)},
        {"NaN a_min", bounds_of(8.0, 4.0, 5, 6, nan, 3.0)},
        {"NaN a_max", bounds_of(8.0, 4.0, 5, 6, 2.8, nan)},
        {"NaN max q", bounds_of(8.0, nan, 5, 6, 2.8, 3.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(enumerate_candidates(c.bounds, planets).resonances.empty());
        EXPECT_TRUE(search_resonances(c.bounds, planets).resonances.empty());
    }
}

TEST_F(ResonanceSearchTest, BoundsOutsideTheDomainAreRefused) {
    struct Case {
        const char* name;
        SearchBounds bounds;
    };
    const Case cases[] = {
        {"max p NaN", SearchBounds{nan, 4.0, {{5, 6}}, 2.8, 3.0}},
        {"max p beyond 32 bits", SearchBounds{2147483648.0, 4.0, {{5, 6}}, 2.8, 3.0}},
        {"planet 9", SearchBounds{8.0, 4.0, {{5, 9}}, 2.8, 3.0}},
        {"planet 0", SearchBounds{8.0, 4.0, {{0, 6}}, 2.8, 3.0}},
        {"pair in descending order", SearchBounds{8.0, 4.0, {{6, 5}}, 2.8, 3.0}},
        {"pair of one planet", SearchBounds{8.0, 4.0, {{5, 5}}, 2.8, 3.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(search_resonances(c.bounds, planets), InvalidInput);
    }
    EXPECT_THROW(pairs_in_range(0, 6, PlanetTable()), InvalidInput);
    EXPECT_THROW(pairs_in_range(5, 9, PlanetTable()), InvalidInput);
    EXPECT_EQ(pairs_in_range(2, 4, PlanetTable()),
              (std::vector<PlanetPair>{{2, 3}, {2, 4}, {3, 4}}));
}

// Entry 1 of the worked example lies at a1 with p 4, q 2; entry 3, its
// multiple, at the same double with p 8, q 4; entry 2 at a2 with p 8, q 2.
TEST_F(ResonanceSearchTest, EveryBoundIsInclusive) {
    const std::vector<Resonance> found = enumerate_candidates(worked_example, planets).resonances;
    const double a1 = found[0].location;
    const double a2 = found[1].location;
    struct Case {
        const char* name;
        SearchBounds bounds;
        std::vector<std::int32_t> k0s;  // k0 of the candidates found, in order
    };
    const Case cases[] = {
        {"a_min = a_max = location", bounds_of(8.0, 4.0, 5, 6, a1, a1), {1, 2}},
        {"a_min just above", bounds_of(8.0, 4.0, 5, 6, std::nextafter(a1, 9.0), a1), {}},
        {"a_max just below", bounds_of(8.0, 4.0, 5, 6, a1, std::nextafter(a1, 0.0)), {}},
        {"a_max = location", bounds_of(8.0, 4.0, 5, 6, 2.8, a2), {1, 2, 2}},
        {"a_max just below a2", bounds_of(8.0, 4.0, 5, 6, 2.8, std::nextafter(a2, 0.0)), {1, 2}},
        {"max q just below 4", bounds_of(8.0, std::nextafter(4.0, 0.0), 5, 6, a1, a1), {1}},
        {"max p just below 8", bounds_of(std::nextafter(8.0, 0.0), 4.0, 5, 6, 2.8, 3.0), {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(k0s_of(enumerate_candidates(c.bounds, planets).resonances), c.k0s);
    }
}

TEST_F(ResonanceSearchTest, FractionalMaxPActsAsItsIntegerPart) {
    const std::vector<Resonance> seven = plain_candidates(7.0, 4.0, 5, 6, 2.1, 3.3, planets);
    ASSERT_LT(seven.size(), plain_candidates(8.0, 4.0, 5, 6, 2.1, 3.3, planets).size());
    expect_resonances(enumerate_candidates(bounds_of(7.9, 4.0, 5, 6, 2.1, 3.3), planets).resonances,
                      seven);
}

// Whole candidate and kept lists against the plain enumeration and the
// all-pairs removal, for surveys with many multiples.
TEST_F(ResonanceSearchTest, MatchesThePlainMethod) {
    struct Case {
        double max_p, max_q;
        std::int32_t initial, final;
        double a_min, a_max;
    };
    const Case cases[] = {
        {16.0, 2.0, 5, 6, 2.1, 3.3},    // Jupiter and Saturn, main belt
        {12.0, 12.0, 1, 4, 0.2, 2.0},   // inner planets
        {9.5, 3.0, 2, 7, 0.1, 100.0},   // wide interval, many pairs
        {20.0, 20.0, 7, 8, 5.0, 60.0},  // Uranus and Neptune
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("max p " + std::to_string(c.max_p) + ", planets " +
                     std::to_string(c.initial) + ".." + std::to_string(c.final));
        const SearchBounds b = bounds_of(c.max_p, c.max_q, c.initial, c.final, c.a_min, c.a_max);
        const std::vector<Resonance> plain =
            plain_candidates(c.max_p, c.max_q, c.initial, c.final, c.a_min, c.a_max, planets);
        expect_resonances(enumerate_candidates(b, planets).resonances, plain);
        const SearchResult kept = search_resonances(b, planets);
        expect_resonances(kept.resonances, all_pairs_kept(plain));
        EXPECT_EQ(kept.dropped, 0);
    }
}

// Pairs given one by one are searched in the order given.
TEST_F(ResonanceSearchTest, ExplicitPairsInTheirOrder) {
    const std::vector<Resonance> saturn_uranus =
        search_resonances(SearchBounds{9.0, 3.0, {{6, 7}}, 2.0, 4.0}, planets).resonances;
    const std::vector<Resonance> jupiter_saturn =
        search_resonances(SearchBounds{9.0, 3.0, {{5, 6}}, 2.0, 4.0}, planets).resonances;
    ASSERT_FALSE(saturn_uranus.empty());
    ASSERT_FALSE(jupiter_saturn.empty());
    std::vector<Resonance> both = saturn_uranus;
    both.insert(both.end(), jupiter_saturn.begin(), jupiter_saturn.end());
    expect_resonances(
        search_resonances(SearchBounds{9.0, 3.0, {{6, 7}, {5, 6}}, 2.0, 4.0}, planets).resonances,
        both);
}

TEST_F(ResonanceSearchTest, MainBeltSurveyListsKnownResonances) {
    const SearchResult kept = search_resonances(bounds_of(16.0, 2.0, 5, 6, 2.1, 3.3), planets);
    struct Known {
        std::int32_t k0, k1, k2;
        double near;
    };
    for (const Known& known : {Known{2, -5, 2, 3.1744}, Known{1, -3, 1, 2.7526}}) {
        SCOPED_TRACE(std::to_string(known.k0) + "," + std::to_string(known.k1) + "," +
                     std::to_string(known.k2));
        const auto hits = std::count_if(
            kept.resonances.begin(), kept.resonances.end(), [&](const Resonance& r) {
                return r.k0 == known.k0 && r.k1 == known.k1 && r.k2 == known.k2 && r.p1 == 5 &&
                       r.p2 == 6 && std::abs(r.location - known.near) < 1e-4;
            });
        EXPECT_EQ(hits, 1);
    }
}

// With a limit, the first candidates are kept and every further one that
// passes is counted as dropped; the enumeration goes on to the end.
TEST_F(ResonanceSearchTest, CandidateLimitDropsAndCountsTheRest) {
    const SearchBounds b = bounds_of(12.0, 12.0, 1, 4, 0.2, 2.0);
    const std::vector<Resonance> all = enumerate_candidates(b, planets).resonances;
    ASSERT_GT(all.size(), 300U);
    for (const std::size_t limit : {std::size_t{0}, std::size_t{250}, all.size() - 1, all.size()}) {
        SCOPED_TRACE("limit " + std::to_string(limit));
        const SearchResult limited = enumerate_candidates(b, planets, limit);
        expect_resonances(limited.resonances,
                          std::vector<Resonance>(all.begin(), all.begin() + limit));
        EXPECT_EQ(limited.dropped, static_cast<std::int64_t>(all.size() - limit));
        const SearchResult kept = search_resonances(b, planets, limit);
        expect_resonances(kept.resonances, all_pairs_kept(limited.resonances));
        EXPECT_EQ(kept.dropped, limited.dropped);
    }
}

// What a poll throws to stop the search.
struct StopRequest {};

// The search calls its poll once per planet pair and k0, and ends with what
// the poll throws.
TEST_F(ResonanceSearchTest, PollIsCalledThroughoutAndCanEndTheSearch) {
    int polls = 0;
    search_resonances(bounds_of(12.0, 4.0, 4, 6, 2.0, 3.5), planets, std::nullopt,
                      [&] { ++polls; });
    EXPECT_EQ(polls, 3 * 12);
    polls = 0;
    const auto stop_at_the_fifth = [&] {
        if (++polls == 5) {
            throw StopRequest{};
        }
    };
    EXPECT_THROW(search_resonances(bounds_of(12.0, 4.0, 4, 6, 2.0, 3.5), planets, std::nullopt,
                                   stop_at_the_fifth),
                 StopRequest);
    EXPECT_EQ(polls, 5);
}

}  // namespace
}  // namespace tbres
