// The trust of a grid's verdict: the run's floor from its formula, and each
// trust from the facts that decide it, in the order they are judged (a short
// run first: nothing else it shows can be taken), with the advice that
// names what to change.
#include <gtest/gtest.h>

#include <string>

#include "dynamics/verdict_trust.hpp"

namespace tbres {
namespace {

TEST(RunFloor, IsTheBandACirculatingAngleCannotTurnThrough) {
    // (4/3)(a/k)(P/T): (1, -3, 2) of Jupiter and Saturn at 1e5 years.
    EXPECT_NEAR(run_floor(3.07983, 1, 5.405, 1e5), 2.2195e-4, 1e-8);
    // k's sign does not matter; ten times the run, a tenth of the floor.
    EXPECT_DOUBLE_EQ(run_floor(46.5, -2, 317.0, 1e6), run_floor(46.5, 2, 317.0, 1e7) * 10.0);
}

TEST(JudgeTrust, EachTrustFromTheFactsThatDecideIt) {
    // A zone of 8e-4 au inside the grid, above a floor of 2e-4, in a run of
    // 1e5 years that spans three libration periods of 3e4 years.
    const TrustFacts measured{1e5, 5.4, 3e4, 2e-4, 60, 8e-4, 0, 2.6e-3};
    const struct {
        const char* what;
        TrustFacts facts;
        Trust trust;
        std::string advice;  // the start of it
    } cases[] = {
        {"a measured zone", measured, Trust::measured, ""},
        {"nothing librates in a long run", {1e5, 5.4, 3e4, 2e-4, 0, {}, 0, 2.6e-3},
         Trust::measured, ""},
        {"no forecast: 20 orbits suffice", {1e5, 5.4, {}, 2e-4, 60, 8e-4, 0, 2.6e-3},
         Trust::measured, ""},
        {"shorter than three periods", {1e5, 5.4, 4e4, 2e-4, 60, 8e-4, 0, 2.6e-3},
         Trust::short_run,
         "the run of 1e+05 years is shorter than three libration periods (3 x 4e+04 years): "
         "give --years 1.2e+05 or more"},
        {"shorter than 20 orbits", {5e3, 317.0, 1e3, 2e-3, 0, {}, 0, 0.01}, Trust::short_run,
         "the run of 5e+03 years is shorter than 20 orbits of the particle (20 x 317 years): "
         "give --years 6.34e+03 or more"},
        {"short before edge", {1e5, 5.4, 4e4, 2e-4, 60, 8e-4, 3, 2.6e-3}, Trust::short_run,
         "the run of"},
        {"librators at the edge", {1e5, 5.4, 3e4, 2e-4, 60, 8e-4, 3, 2.6e-3}, Trust::edge,
         "3 librating particles start at the grid's first or last a: the zone may go on beyond "
         "it; give an --a-span wider than 0.0026 au"},
        {"a zone no wider than the floor", {1e5, 5.4, 3e4, 2e-4, 6, 2e-4, 0, 2.6e-3},
         Trust::below_floor,
         "the zone of 0.0002 au is no wider than the run's floor of 0.0002 au, which shrinks as "
         "1/years: give --years 4e+05 or more"},
        {"one librator: a zone of no width", {1e5, 5.4, 3e4, 2e-4, 1, 0.0, 0, 2.6e-3},
         Trust::below_floor, "the zone of 0 au"},
        // 60 of 100 first-half librators kept is the least that is measured.
        {"a zone that keeps 0.6 of its first half's", {1e5, 5.4, 3e4, 2e-4, 60, 8e-4, 0, 2.6e-3, 100},
         Trust::measured, ""},
        {"a zone that keeps less", {1e5, 5.4, 3e4, 2e-4, 59, 8e-4, 0, 2.6e-3, 100},
         Trust::eroding,
         "59 of the 100 particles that librate over the run's first half librate over the "
         "whole run: the zone is losing particles, and a longer run may find it narrower; give "
         "--years 2e+05 to see whether it holds"},
        {"a zone gone by the run's end", {1e5, 5.4, 3e4, 2e-4, 0, {}, 0, 2.6e-3, 5},
         Trust::eroding, "0 of the 5 particles"},
        {"below the floor before eroding", {1e5, 5.4, 3e4, 2e-4, 6, 2e-4, 0, 2.6e-3, 100},
         Trust::below_floor, "the zone of"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Trust trust = judge_trust(c.facts);
        EXPECT_EQ(trust_name(trust), trust_name(c.trust));
        EXPECT_EQ(trust_advice(trust, c.facts).rfind(c.advice, 0), 0U)
            << trust_advice(trust, c.facts);
    }
    EXPECT_EQ(trust_name(Trust::short_run), "short");
    EXPECT_EQ(trust_name(Trust::eroding), "eroding");
}

}  // namespace
}  // namespace tbres
