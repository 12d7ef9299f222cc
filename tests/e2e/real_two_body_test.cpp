// tbres bodies --verify on real bodies in two-body resonances
// (two_body_resonant.dat, elements from the cited copy of the Minor Planet
// Center's export that resonant_asteroids.dat comes from): the Hildas
// librate in the 3:2 with Jupiter about sigma = 0, the Jupiter Trojans in the
// 1:1 about +60 degrees (L4: Achilles, Hektor, Nestor) and -60 degrees (L5:
// Patroclus), and the Plutinos in the 2:3 with Neptune about 180 degrees,
// each among the eight planets over 5e4 years (two and a half of the
// Plutinos' libration periods of about 2e4 years, hundreds of the others').
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "csv_text.hpp"
#include "tool_run.hpp"

namespace tbres::e2e {
namespace {

TEST(RealTwoBody, HildasTrojansAndPlutinosLibrateAboutTheirCentres) {
    const WorkDir dir;
    const std::filesystem::path fixtures = TBRES_CATALOGUE_FIXTURES;
    const RunResult run = run_batch(
        dir, {"bodies", (fixtures / "two_body_resonant.dat").string(), "--window", "0.2",
              "--max-p", "5", "--max-q", "1", "--pair", "5,8", "--kind", "two-body", "--verify",
              "--years", "5e4"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const CsvText out = parse_csv(run.out);
    struct Case {
        const char* body;
        const char* label;
        double centre;  // degrees
    };
    const Case cases[] = {
        {"00153", "3:2 Jupiter", 0.0},   {"00190", "3:2 Jupiter", 0.0},
        {"15783", "3:2 Jupiter", 0.0},   {"00588", "1:1 Jupiter", 60.0},
        {"00624", "1:1 Jupiter", 60.0},  {"00659", "1:1 Jupiter", 60.0},
        {"00617", "1:1 Jupiter", 300.0}, {"15810", "2:3 Neptune", 180.0},
        {"28978", "2:3 Neptune", 180.0},
    };
    ASSERT_EQ(out.rows.size(), std::size(cases));
    for (const Case& c : cases) {
        std::size_t found = out.rows.size();
        for (std::size_t r = 0; r < out.rows.size(); ++r) {
            if (out.text(r, "body") == c.body) {
                found = r;
            }
        }
        ASSERT_LT(found, out.rows.size()) << c.body;
        EXPECT_EQ(out.text(found, "label"), c.label) << c.body;
        EXPECT_EQ(out.text(found, "nbody_librating"), "true") << c.body;
        const double centre = out.real(found, "nbody_centre");
        EXPECT_LT(std::fabs(std::remainder(centre - c.centre, 360.0)), 10.0)
            << c.body << " librates about " << centre;
    }
}

}  // namespace
}  // namespace tbres::e2e
