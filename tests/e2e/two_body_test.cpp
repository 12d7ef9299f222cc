// Two-body resonances beside the three-body ones, end to end: the default
// kind leaves every output as it was, --kind all adds the two-body rows
// after the three-body ones with the bits of `strength`, and one two-body
// resonance is named by its coefficients or the literature's ratio.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "csv_text.hpp"
#include "tool_run.hpp"

namespace tbres::e2e {
namespace {

const std::vector<std::string> survey = {"survey", "--max-p", "7",         "--max-q", "3",
                                         "--planets", "5-6",  "--a-range", "2.0,4.2", "--e",
                                         "0.15",   "--inc",   "5",         "--argper", "30"};
const std::vector<std::string> orbit = {"--e", "0.15", "--inc", "5", "--argper", "30"};

CsvText ran(const WorkDir& dir, const std::vector<std::string>& args) {
    const RunResult run = run_batch(dir, args);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    return parse_csv(run.out);
}

// --kind three-body is the default, never written: the same bytes, in every
// format; the description of any other kind names it.
TEST(TwoBody, DefaultKindKeepsEveryOutput) {
    const WorkDir dir;
    for (const std::string format : {"csv", "json", "dat"}) {
        const RunResult plain = run_batch(dir, with(survey, {"--format", format}));
        const RunResult named =
            run_batch(dir, with(survey, {"--format", format, "--kind", "three-body"}));
        EXPECT_EQ(named.out, plain.out) << format;
    }
    const CsvText plain = ran(dir, survey);
    EXPECT_EQ(plain.header.back(), "reliable");
    EXPECT_EQ(std::count(plain.header.begin(), plain.header.end(), "kind"), 0);
    EXPECT_EQ(ran(dir, with(survey, {"--kind", "all"})).comment("command"),
              "tbres survey --max-p 7 --max-q 3 --planets 5-6 --kind all --a-range 2,4.2 "
              "--e 0.15 --inc 5 --argper 30");
}

// --kind all: the three-body rows as the default run has them, then the
// two-body rows of Jupiter's and Saturn's in the search order (planet, k0,
// k1), each with the bits `tbres strength` gives it under either name; each
// three-body row names the two-body zone it lies in (1J+1S-1 at 4.15 au lies
// in Jupiter's 4:3, at 4.29 au beyond the interval), a two-body row none.
TEST(TwoBody, AllKindsAddTheTwoBodyRowsAfterTheThreeBodyOnes) {
    const WorkDir dir;
    const CsvText three = ran(dir, survey);
    const CsvText all = ran(dir, with(survey, {"--kind", "all"}));
    ASSERT_EQ(all.header.size(), three.header.size() + 3);
    EXPECT_EQ(all.header[three.header.size()], "kind");
    EXPECT_EQ(all.header[three.header.size() + 1], "two_body");
    EXPECT_EQ(all.header[three.header.size() + 2], "inside_two_body");
    for (std::size_t row = 0; row < three.rows.size(); ++row) {
        const std::vector<std::string> shared(all.rows[row].begin(),
                                              all.rows[row].begin() + three.header.size());
        EXPECT_EQ(shared, three.rows[row]) << row;
        EXPECT_EQ(all.text(row, "kind"), "three-body");
        const bool thule = all.text(row, "label") == "1J+1S-1";
        EXPECT_EQ(all.text(row, "two_body"), thule ? "4:3 Jupiter" : "") << row;
        EXPECT_EQ(all.text(row, "inside_two_body"), thule ? "true" : "false") << row;
    }
    std::vector<std::string> labels;
    for (std::size_t row = three.rows.size(); row < all.rows.size(); ++row) {
        EXPECT_EQ(all.text(row, "kind"), "two-body");
        EXPECT_EQ(all.text(row, "k2"), "0");
        EXPECT_EQ(all.text(row, "p2"), "0");
        EXPECT_EQ(all.text(row, "moid2"), "nan");
        EXPECT_EQ(all.text(row, "p2_name"), "");
        EXPECT_EQ(all.text(row, "reliable"), "true") << row;
        EXPECT_EQ(all.text(row, "inside_two_body"), "false");
        labels.push_back(all.text(row, "label"));
    }
    const std::vector<std::string> want = {"4:1 Jupiter", "3:1 Jupiter", "2:1 Jupiter",
                                           "5:2 Jupiter", "3:2 Jupiter", "4:1 Saturn"};
    EXPECT_EQ(labels, want);
    const std::size_t hildas = three.rows.size() + 4;
    // By K0,K1, by A:B, and by its label, which names the planet.
    const std::vector<std::vector<std::string>> names = {
        {"strength", "--pair", "jupiter", "--k", "2,-3"},
        {"strength", "--pair", "5", "--k", "3:2"},
        {"strength", "--k", "3:2 Jupiter"}};
    for (const std::vector<std::string>& name : names) {
        const CsvText one = ran(dir, with(name, orbit));
        EXPECT_EQ(one.comment("command"),
                  "tbres strength --pair 5 --k 2,-3 --e 0.15 --inc 5 --argper 30");
        ASSERT_EQ(one.rows.size(), 1U);
        for (const std::string column : {"a", "drho", "rho_mean", "sigma_min", "moid1"}) {
            EXPECT_EQ(one.text(0, column), all.text(hildas, column)) << column;
        }
        EXPECT_EQ(one.text(0, "label"), "3:2 Jupiter");
    }
}

// verify judges a two-body angle and names each island: Jupiter's
// co-orbitals on a near-circle librate about L4 and L5 (and the horseshoes
// about 180 degrees), whose circular mean over all would say nothing.
TEST(TwoBody, VerifyNamesTheCoorbitalIslands) {
    const WorkDir dir;
    const CsvText out =
        ran(dir, {"verify", "--pair", "5", "--k", "1:1", "--e", "0.05", "--inc", "5", "--argper",
                  "0", "--years", "2000", "--a-points", "3", "--sigma-points", "12", "--a-span",
                  "0.02"});
    EXPECT_EQ(out.comment("islands"), "3");
    const double first = read_double(out.comment("island_centre"));
    const double second = read_double(out.comment("second_island_centre"));
    EXPECT_NEAR(std::fmin(first, second), 60.0, 2.0);
    EXPECT_NEAR(std::fmax(first, second), 300.0, 2.0);
    // A three-body verification's summary is as it was.
    const CsvText three =
        ran(dir, {"verify", "--pair", "5,6", "--k", "1,-2,-1", "--e", "0.1", "--inc", "5",
                  "--argper", "0", "--years", "300", "--a-points", "1", "--sigma-points", "2",
                  "--a-span", "0.002"});
    EXPECT_EQ(three.comment("islands"), "");
}

// verify's defaults measure a two-body zone whole: the Plutinos' 2:3 with
// Neptune, 0.54 au wide at e = 0.1, gets the forecast width as its span
// (beyond the three-body cap of 0.05 au) and a filter short enough that a
// circulating angle at twice the span turns at most a quarter circuit in
// it (with the 3280 years of 20 tau, particles 0.66 au from exact resonance
// looked librating and the zone filled the widened grid). Its librating
// particles lie inside the grid, about 180 degrees, and the verdict is
// measured.
TEST(TwoBody, VerifyDefaultsMeasureThePlutinosZoneWhole) {
    const WorkDir dir;
    const CsvText out =
        ran(dir, {"verify", "--pair", "neptune", "--k", "2:3", "--e", "0.1", "--inc", "5",
                  "--argper", "0", "--a-points", "21", "--sigma-points", "4"});
    const double span = read_double(out.comment("a_span"));
    EXPECT_EQ(out.comment("a_span"), out.comment("forecast_width"));
    EXPECT_GT(span, 0.5);
    EXPECT_EQ(out.comment("a_span_widened"), "false");
    const double reach = 2.0 * span;
    EXPECT_LE(read_double(out.comment("filter_years")) * 6.0 * 3.0 * reach,
              read_double(out.comment("location")) * read_double(out.comment("orbit_period")));
    EXPECT_NE(out.comment("filter_reason"), "");
    std::size_t librating = 0;
    for (std::size_t j = 0; j < out.rows.size(); ++j) {
        if (out.text(j, "librating") == "true") {
            ++librating;
            EXPECT_NEAR(out.real(j, "centre"), 180.0, 20.0) << out.lines[j];
        }
    }
    EXPECT_GT(librating, 10U);
    EXPECT_EQ(out.comment("edge"), "0");
    EXPECT_LT(read_double(out.comment("width")), span);
    EXPECT_EQ(out.comment("trust"), "measured");
}

TEST(TwoBody, RefusesWhatNamesNoTwoBodyResonance) {
    const WorkDir dir;
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const std::vector<Case> cases = {
        {with(survey, {"--kind", "both"}),
         "tbres survey: --kind: 'both' is not allowed: three-body, two-body or all\n"},
        {with({"strength", "--pair", "5,6", "--k", "2,-3"}, orbit),
         "tbres strength: --pair: '5,6' is not allowed: one planet for the two-body --k 2,-3: a "
         "planet is a number 1 (Mercury) to 8 (Neptune) or a name such as jupiter (a pair P1,P2 "
         "takes K0,K1,K2)\n"},
        {with({"strength", "--pair", "5", "--k", "2,3"}, orbit),
         "tbres strength: --k: '2,3' is not allowed: a resonance some body can be in: k1 must "
         "be negative\n"},
        {with({"strength", "--pair", "5", "--k", "0:2"}, orbit),
         "tbres strength: --k: '0:2' is not allowed: three whole numbers K0,K1,K2 with k0 at "
         "least 1 and k1, k2 not 0, none beyond 1000 in size, such as 1,-2,-1 (with one planet "
         "as the pair, K0,K1 or the ratio A:B of the mean motions, such as 2,-3 or 3:2)\n"},
        {with({"strength", "--pair", "5", "--k", "3:2", "--kind", "three-body"}, orbit),
         "tbres strength: --k 3:2 is a two-body resonance: not with --kind three-body\n"},
        {with({"strength", "--pair", "5,6", "--k", "1,-2,-1", "--kind", "two-body"}, orbit),
         "tbres strength: --k 1,-2,-1 is a three-body resonance: not with --kind two-body\n"},
    };
    for (const Case& c : cases) {
        const RunResult run = run_batch(dir, c.args);
        EXPECT_EQ(run.exit_status, 2) << c.err;
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
}  // namespace tbres::e2e
