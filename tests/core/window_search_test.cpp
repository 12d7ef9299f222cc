#include "core/window_search.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "core/errors.hpp"

namespace tbres {
namespace {

struct Wide {
    const char* name;
    SearchBounds bounds;
};

void PrintTo(const Wide& wide, std::ostream* os) { *os << wide.name; }

class WindowSearchOf : public ::testing::TestWithParam<Wide> {};

// Windows of many widths over the interval, and windows that begin or end
// exactly at a candidate's location or one step of a double beside it, where
// a resonance and its multiple may fall on either side: each gives what a
// search of that window alone gives.
TEST_P(WindowSearchOf, GivesTheSearchOfEachWindow) {
    const PlanetTable planets;
    const SearchBounds& wide = GetParam().bounds;
    const WindowSearch search(wide, planets);
    std::vector<std::pair<double, double>> windows = {{wide.a_min, wide.a_max}};
    for (const double width : {0.005, 0.05, 0.5}) {
        for (double a = wide.a_min; a + width <= wide.a_max; a += width / 2) {
            windows.emplace_back(a, a + width);
        }
    }
    for (const Resonance& r : enumerate_candidates(wide, planets).resonances) {
        const double below = std::nextafter(r.location, 0.0);
        const double above = std::nextafter(r.location, 10.0);
        windows.emplace_back(r.location, r.location);
        windows.emplace_back(below, r.location);
        windows.emplace_back(r.location, above);
        windows.emplace_back(wide.a_min, below);
        windows.emplace_back(above, wide.a_max);
    }
    for (const auto& [a_min, a_max] : windows) {
        SearchBounds small = wide;
        small.a_min = a_min;
        small.a_max = a_max;
        ASSERT_EQ(search.search(a_min, a_max), search_resonances(small, planets).resonances)
            << "window " << a_min << " to " << a_max;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Core, WindowSearchOf,
    ::testing::Values(Wide{"MainBelt", SearchBounds{12, 4, {{5, 6}}, 2.0, 4.0}},
                      Wide{"InnerPlanets", SearchBounds{9, 3, pairs_in_range(2, 5, PlanetTable()), 1.0, 3.0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WindowSearch, RefusesAWindowReachingOutside) {
    const PlanetTable planets;
    const WindowSearch search(SearchBounds{8, 4, {{5, 6}}, 2.8, 3.0}, planets);
    EXPECT_THROW(static_cast<void>(search.search(2.79, 2.9)), InvalidInput);
    EXPECT_THROW(static_cast<void>(search.search(2.9, 3.01)), InvalidInput);
    EXPECT_THROW(static_cast<void>(search.search(std::nan(""), 2.9)), InvalidInput);
}

}  // namespace
}  // namespace tbres
