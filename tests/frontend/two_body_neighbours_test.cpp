#include "frontend/two_body_neighbours.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/two_body_forecast.hpp"
#include "core/two_body_search.hpp"
#include "frontend/resonance_label.hpp"

namespace tbres::frontend {
namespace {

const PlanetTable& solar() {
    static const PlanetTable planets;
    return planets;
}

// A Jupiter-Saturn three-body row evaluated at a (the location does not
// enter: the zone is tested at the row's a).
StrengthInput three_body_at(double a) {
    return StrengthInput{Resonance{5, 6, 1, -2, -1, a}, a, Orbit{0.15, 5.0, 30.0}};
}

// A row inside the Hildas' zone (3:2 with Jupiter, 3.97 au, half a width of
// about 0.15 au at e = 0.15) has it as its neighbour; just beyond the zone's
// edge, and between the zones of the 2:1 and the 3:2, none; a two-body row
// has none; and the zone's edge is the forecast's half width.
TEST(TwoBodyNeighbours, TheZoneThatHoldsTheRow) {
    TwoBodyZones zones(5.0, 1.0);
    const TwoBodyNeighbour hilda = zones.neighbour(solar(), three_body_at(3.90));
    EXPECT_TRUE(hilda.inside);
    EXPECT_EQ(hilda.label, "3:2 Jupiter");
    EXPECT_EQ(zones.neighbour(solar(), three_body_at(3.62)).label, "");
    EXPECT_FALSE(zones.neighbour(solar(), three_body_at(3.62)).inside);

    const Resonance hildas{5, 0, 2, -3, 0, two_body_location(solar(), 5, 2, -3).value()};
    const double half_width = 0.5 * forecast_two_body_libration(
                                        solar(), StrengthInput{hildas, hildas.location,
                                                               Orbit{0.15, 5.0, 30.0}},
                                        180, neighbour_sigmas)
                                        .width;
    EXPECT_TRUE(zones.neighbour(solar(), three_body_at(hildas.location + 0.99 * half_width)).inside);
    EXPECT_FALSE(zones.neighbour(solar(), three_body_at(hildas.location + 1.01 * half_width)).inside);

    const StrengthInput two_body{hildas, hildas.location, Orbit{0.15, 5.0, 30.0}};
    EXPECT_FALSE(zones.neighbour(solar(), two_body).inside);
}

// Where zones overlap the strongest holds the row: about Jupiter's orbit
// the 1:1's zone (half width 0.26 au at small e) holds a row 0.1 au inside
// it, and Saturn's resonances there are far weaker; with max p below 2 no
// two-body resonance is a candidate at all.
TEST(TwoBodyNeighbours, TheStrongestOfTheRunsBounds) {
    TwoBodyZones zones(5.0, 1.0);
    EXPECT_EQ(zones.neighbour(solar(), three_body_at(5.10)).label, "1:1 Jupiter");
    TwoBodyZones none(1.0, 1.0);
    EXPECT_FALSE(none.neighbour(solar(), three_body_at(5.10)).inside);
}

}  // namespace
}  // namespace tbres::frontend
