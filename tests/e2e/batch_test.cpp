// The batch subcommands end to end: their numbers against the dialogue and
// the plain transcription of the method, the three output formats read
// back, usage errors, output failures and interruptions.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/planets.hpp"
#include "core/resonance_search.hpp"
#include "core/curve_extremes.hpp"
#include "core/strength.hpp"
#include "csv_text.hpp"
#include "expected_text.hpp"
#include "reference/plain_fuerza3.hpp"
#include "support/same_bits.hpp"
#include "textio/results_lines.hpp"
#include "tool_run.hpp"

namespace tbres::e2e {
namespace {

using testing::same_bits;
namespace fs = std::filesystem;

// The worked example's arguments, which several tests extend through with(). Those tests count on
// its result being two rows: row 0 is k0,k1,k2 = 1,-2,-1 and row 1 is 2,-5,1, both for planets 5
// and 6. A change of bounds here that adds, drops or reorders rows breaks the fixed indices below.
const std::vector<std::string> worked_survey = {
    "survey", "--max-p", "8",     "--max-q", "4",     "--planets", "5-6",
    "--a-range", "2.8,3.0", "--e", "0.3",    "--inc", "35",        "--argper", "127"};

// Collects rendered lines.
struct TextLines final : LineSink {
    // The argument is ignored, so the text holds just what write_line receives. Nothing is added
    // between lines either: a line break has to come with the rendered line for the text to equal
    // a program's output.
    void begin_line(std::string_view) override {}
    void write_line(std::string_view line) override { text.append(line); }
    std::string text;
};

// The strength of a row by the plain transcription.
Strength plain_strength(const CsvText& csv, std::size_t row) {
    // The CSV reader hands out doubles; the planet numbers and coefficients are small whole
    // numbers, so the cast back to an integer is exact.
    const auto integer = [&](const char* name) {
        return static_cast<std::int32_t>(csv.real(row, name));
    };
    // The initializer is positional, with both planets before the three coefficients, while the
    // CSV orders them k0, k1, p1, k2, p2. All five are integers, so a swap would compile and
    // silently compute another resonance.
    const Resonance resonance{integer("p1"), integer("p2"), integer("k0"), integer("k1"),
                              integer("k2"), csv.real(row, "a")};
    const Orbit orbit{csv.real(row, "e"), csv.real(row, "inc"), csv.real(row, "argper")};
    // The row's a serves both as the resonance's location and as the place of evaluation. That
    // fits rows at their own location; a row moved with --a needs its arguments built by hand, as
    // the strength test does.
    return plain_fuerza3(PlanetTable(), strength_args({resonance, resonance.location, orbit}));
}

// The dialogue's progress line of a row (its drho with 20 decimals).
std::string progress_line(const CsvText& csv, std::size_t row) {
    // The field widths add up to 73 characters, plus the line break and the terminating null,
    // which leaves room for a value that outgrows its column.
    char line[128];
    // The second field is the total number of rows, not a position: the first of two rows starts
    // with 1 and 2. The integers follow as k0, k1, p1, k2, p2, each planet after its coefficient.
    std::snprintf(line, sizeof line, "%6d%6zu%12.5f%4d%8d%2d%8d%2d%25.20f\n",
                  static_cast<int>(csv.real(row, "n")), csv.rows.size(), csv.real(row, "a"),
                  static_cast<int>(csv.real(row, "k0")), static_cast<int>(csv.real(row, "k1")),
                  static_cast<int>(csv.real(row, "p1")), static_cast<int>(csv.real(row, "k2")),
                  static_cast<int>(csv.real(row, "p2")), csv.real(row, "drho"));
    return line;
}

TEST(Batch, HelpListsEverySubcommandAndOptionAndVersionNamesTheRelease) {
    const WorkDir dir;
    const RunResult help = run_batch(dir, {"--help"});
    EXPECT_EQ(help.exit_status, 0);
    EXPECT_EQ(help.err, "");
    // The trailing space in "--a " matters: without it the search would be satisfied by --a-range
    // or --argper, and a missing --a would go unnoticed.
    for (const char* word : {"survey", "strength", "--max-p", "--max-q", "--planets", "--pair",
                             "--a-range", "--k", "--a ", "--e", "--inc", "--argper", "--format",
                             "--output", "--force", "--sort", "--top", "--rho", "--threads",
                             "--progress"}) {
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    }
    const RunResult survey_help = run_batch(dir, {"survey", "--help"});
    EXPECT_EQ(survey_help.exit_status, 0);
    EXPECT_NE(survey_help.out.find("--a-range"), std::string::npos);
    const RunResult version = run_batch(dir, {"--version"});
    EXPECT_EQ(version.exit_status, 0);
    // A reverse search starting at position 0 can match only there, so this tests for a prefix and
    // lets more text follow the release number.
    EXPECT_EQ(version.out.rfind("tbres 0.2.0", 0), 0U) << version.out;
    // Checked after all three runs, so neither help nor version output may leave a file in the
    // working directory.
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

// The worked example: the dialogue's results file, and its numbers to the bit.
TEST(Batch, WorkedExampleSurveyIsTheDialoguesRunToTheBit) {
    // The dialogue writes its results file into its working directory, so it gets a directory of
    // its own, and that file is read back from there for the comparison.
    const WorkDir dialogue_dir;
    const RunResult dialogue = run_tool(dialogue_dir, worked_answers);
    ASSERT_EQ(dialogue.exit_status, 0);

    const WorkDir dir;
    const RunResult dat = run_batch(dir, with(worked_survey, {"--format", "dat"}));
    EXPECT_EQ(dat.exit_status, 0);
    EXPECT_EQ(dat.out, dialogue_dir.read_results());

    const RunResult run = run_batch(dir, worked_survey);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.err, "");
    const CsvText csv = parse_csv(run.out);
    EXPECT_EQ(csv.comments.front(), "tbres 0.2.0");
    // The echoed command is written from the parsed values, not copied: 3.0 was given and 3 is
    // expected.
    EXPECT_EQ(csv.comments[1],
              "command: tbres survey --max-p 8 --max-q 4 --planets 5-6 --a-range 2.8,3 --e 0.3 "
              "--inc 35 --argper 127");
    EXPECT_EQ(csv.header,
              (std::vector<std::string>{"n", "a", "k0", "k1", "p1", "k2", "p2", "label", "p1_name",
                                        "p2_name", "p", "q", "e", "inc", "argper", "drho",
                                        "rho_mean", "sigma_min", "sigma_max", "minima_count",
                                        "moid1", "moid2", "reliable"}));
    ASSERT_EQ(csv.rows.size(), 2U);
    // The first 15 columns identify the row and repeat its input. The location is compared with
    // itself here, since its digits are covered by the progress line below. The label carries the
    // coefficients with their signs turned: k1 = -2, k2 = -1, k0 = 1 gives 2J+1S-1. The p of 4 is
    // 1+2+1, and the q of 2 is the size of 1-2-1.
    EXPECT_EQ(std::vector<std::string>(csv.rows[0].begin(), csv.rows[0].begin() + 15),
              (std::vector<std::string>{"1", csv.rows[0][1], "1", "-2", "5", "-1", "6", "2J+1S-1",
                                        "Jupiter", "Saturn", "4", "2", "0.3", "35", "127"}));
    std::string progress;
    for (std::size_t row = 0; row < csv.rows.size(); ++row) {
        // The inputs come from the row itself, so bit equality also requires that the CSV prints a
        // with enough digits to be read back as the same double.
        const Strength want = plain_strength(csv, row);
        EXPECT_TRUE(same_bits(want.drho, csv.real(row, "drho")));
        EXPECT_TRUE(same_bits(want.mean, csv.real(row, "rho_mean")));
        // The extremes are searched on the plain transcription's curve, so the CSV's angles and
        // count of minima are checked against samples computed independently of the run.
        const CurveExtremes extremes = find_extremes(want.rho);
        EXPECT_TRUE(same_bits(extremes.global_min->sigma, csv.real(row, "sigma_min")));
        EXPECT_TRUE(same_bits(extremes.global_max->sigma, csv.real(row, "sigma_max")));
        EXPECT_EQ(csv.text(row, "minima_count"), std::to_string(extremes.minima.size()));
        EXPECT_EQ(csv.text(row, "reliable"), "true");
        progress += progress_line(csv, row);
    }
    // The sampled minimum at 190 and maximum at 340 degrees, refined.
    EXPECT_NEAR(csv.real(0, "sigma_min"), 190.0, 5.0);
    // Both tolerances are half the 10-degree spacing of the samples: refining may move an extreme
    // off its grid angle, but not nearer to the next one.
    EXPECT_NEAR(csv.real(0, "sigma_max"), 340.0, 5.0);
    // The dialogue's whole output is rebuilt from the CSV's values. The progress lines were joined
    // in row order, so this also fixes the order of the resonances.
    EXPECT_EQ(dialogue.out, dialogue_text() + count_line(2) + progress);
}

// A survey of a few hundred resonances over three planet pairs.
TEST(Batch, SurveyOfHundredsListsTheDialoguesResonancesAndNumbers) {
    const WorkDir dialogue_dir;
    // The answers, in order, are the limits of p and q, the planet range, the range of a, and then
    // e, inc and argper together. They must stay equal to the options of the survey below.
    const RunResult dialogue =
        run_tool(dialogue_dir, "14\n5\n4,6\n2.0,3.5\n0.1,5,60\n");
    ASSERT_EQ(dialogue.exit_status, 0);

    const std::vector<std::string> survey = {"survey", "--max-p", "14", "--max-q", "5",
                                             "--planets", "4-6", "--a-range", "2.0,3.5", "--e",
                                             "0.1", "--inc", "5", "--argper", "60"};
    const WorkDir dir;
    const RunResult run = run_batch(dir, with(survey, {"--output", "survey.csv"}));
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const CsvText csv = parse_csv(dir.read("survey.csv"));
    // Guards the loops that follow: with few or no rows they would pass while comparing next to
    // nothing.
    ASSERT_GT(csv.rows.size(), 200U);

    // The search is also called directly with the same bounds. Its size is asserted equal before
    // the loop, which uses one index for both lists.
    const SearchResult found =
        search_resonances(SearchBounds{14.0, 5.0, pairs_in_range(4, 6, PlanetTable()), 2.0, 3.5}, PlanetTable());
    ASSERT_EQ(csv.rows.size(), found.resonances.size());
    std::string progress;
    for (std::size_t row = 0; row < csv.rows.size(); ++row) {
        const Resonance& r = found.resonances[row];
        // The five integers are joined into one string so that a mismatch shows the whole
        // resonance in a single failure.
        EXPECT_EQ(csv.text(row, "k0") + "," + csv.text(row, "k1") + "," + csv.text(row, "k2") +
                      "," + csv.text(row, "p1") + "," + csv.text(row, "p2"),
                  std::to_string(r.k0) + "," + std::to_string(r.k1) + "," + std::to_string(r.k2) +
                      "," + std::to_string(r.p1) + "," + std::to_string(r.p2));
        EXPECT_TRUE(same_bits(r.location, csv.real(row, "a")));
        progress += progress_line(csv, row);
    }
    EXPECT_EQ(dialogue.out, dialogue_text() + count_line(static_cast<int>(csv.rows.size())) +
                                progress);
    // The plain transcription is run on every fiftieth row. With more than 200 rows this covers at
    // least rows 0, 50, 100, 150 and 200; the other rows are covered by the dialogue's text above.
    for (std::size_t row = 0; row < csv.rows.size(); row += 50) {
        EXPECT_TRUE(same_bits(plain_strength(csv, row).drho, csv.real(row, "drho"))) << row;
    }
    const RunResult dat = run_batch(dir, with(survey, {"--format", "dat"}));
    EXPECT_EQ(dat.out, dialogue_dir.read_results());
}

// The same survey in the three formats gives the same rows.
TEST(Batch, CsvJsonAndDatHoldTheSameRows) {
    const WorkDir dir;
    // With --rho the CSV gains 36 columns, rho_0 to rho_350, which the loops below match with the
    // JSON's samples.
    const auto args = with(worked_survey, {"--rho"});
    const CsvText csv = parse_csv(run_batch(dir, args).out);
    const RunResult json_run = run_batch(dir, with(args, {"--format", "json"}));
    ASSERT_EQ(json_run.exit_status, 0);
    const nlohmann::json json = nlohmann::json::parse(json_run.out);
    EXPECT_EQ(json["tool"], "tbres");
    EXPECT_EQ(json["version"], "0.2.0");
    // Nine characters are dropped because "command: " is that long; the JSON holds the command
    // without this prefix.
    EXPECT_EQ(json["command"], csv.comments[1].substr(9));
    EXPECT_EQ(json["parameters"]["pairs"], nlohmann::json::parse("[[5,6]]"));
    EXPECT_EQ(json["planets"].size(), 8U);
    // The array counts from 0 and the planets from 1, so planet 5 is at index 4.
    EXPECT_EQ(json["planets"][4]["name"], "Jupiter");
    ASSERT_EQ(json["resonances"].size(), csv.rows.size());
    for (std::size_t row = 0; row < csv.rows.size(); ++row) {
        const nlohmann::json& r = json["resonances"][row];
        for (const std::string& name : csv.header) {
            // The sampled columns have no JSON key of their own, as they are gathered in the "rho"
            // array compared below. The mean shares their prefix but is a single value, so it must
            // not be skipped.
            if (name.rfind("rho_", 0) == 0 && name != "rho_mean") {
                continue;
            }
            // The JSON value's type decides the comparison: booleans and strings by text, and what
            // remains, integers included, as doubles by their bits.
            if (r[name].is_boolean()) {
                EXPECT_EQ(csv.text(row, name), r[name].get<bool>() ? "true" : "false");
                continue;
            }
            if (r[name].is_string()) {
                EXPECT_EQ(csv.text(row, name), r[name].get<std::string>()) << name;
                continue;
            }
            EXPECT_TRUE(same_bits(csv.real(row, name), r[name].get<double>())) << name;
        }
        // The size is asserted before the samples are indexed. Sample j belongs to the angle 10 *
        // j, so j = 35 is the column rho_350.
        ASSERT_EQ(r["rho"].size(), 36U);
        for (std::size_t j = 0; j < 36; ++j) {
            EXPECT_TRUE(same_bits(csv.real(row, "rho_" + std::to_string(10 * j)),
                                  r["rho"][j].get<double>()));
        }
    }
    // The dat lines are the results file's records of the csv's values.
    const RunResult dat = run_batch(dir, with(args, {"--format", "dat"}));
    // The expected records are rendered without any samples, although the run was given --rho:
    // that option leaves the dat output unchanged.
    TextLines expected;
    render_results_header(expected);
    for (std::size_t row = 0; row < csv.rows.size(); ++row) {
        const auto integer = [&](const char* name) {
            return static_cast<std::int32_t>(csv.real(row, name));
        };
        const Resonance r{integer("p1"), integer("p2"), integer("k0"), integer("k1"),
                          integer("k2"), csv.real(row, "a")};
        render_results_record(expected, integer("n"), r, r.location,
                              Orbit{csv.real(row, "e"), csv.real(row, "inc"),
                                    csv.real(row, "argper")},
                              csv.real(row, "drho"));
    }
    EXPECT_EQ(dat.out, expected.text);
}

// One resonance: its rho samples are the plain transcription's, and its row
// is the survey's row of the same resonance; --a moves it.
TEST(Batch, StrengthHasThePlainTranscriptionsSamplesAndTheSurveysBits) {
    const WorkDir dir;
    const std::vector<std::string> strength = {"strength", "--pair", "jupiter,saturn", "--k",
                                               "2,-5,1",   "--e",    "0.3",            "--inc",
                                               "35",       "--argper", "127",          "--rho"};
    const CsvText one = parse_csv(run_batch(dir, strength).out);
    ASSERT_EQ(one.rows.size(), 1U);
    const Strength plain = plain_strength(one, 0);
    for (std::size_t j = 0; j < 36; ++j) {
        EXPECT_TRUE(same_bits(plain.rho[j], one.real(0, "rho_" + std::to_string(10 * j)))) << j;
    }
    const CsvText survey = parse_csv(run_batch(dir, with(worked_survey, {"--rho"})).out);
    // The cells are compared as text, which is stricter than comparing numbers. The n column is
    // left out because it counts rows within a run, and this resonance is the survey's second row.
    for (const std::string& name : one.header) {
        if (name != "n") {
            EXPECT_EQ(one.text(0, name), survey.text(1, name)) << name;
        }
    }

    const CsvText moved = parse_csv(run_batch(dir, with(strength, {"--a", "2.9"})).out);
    EXPECT_EQ(moved.text(0, "a"), "2.9");
    // The resonance keeps its own location, taken from the survey, while 2.9 is passed separately
    // as the place of evaluation. The moved row shows just 2.9, so the location cannot be read
    // from it.
    const Resonance r{5, 6, 2, -5, 1, survey.real(1, "a")};
    EXPECT_TRUE(same_bits(plain_fuerza3(PlanetTable(), strength_args({r, 2.9, {0.3, 35.0, 127.0}}))
                              .drho,
                          moved.real(0, "drho")));
}

// The literature's label names the resonance and its pair: the run is the
// one of --pair and K0,K1,K2 to the byte, whichever sign the label is
// written with, and each row names itself the same way.
TEST(Batch, LabelGivesTheRunOfItsPairAndCoefficients) {
    const WorkDir dir;
    const std::vector<std::string> orbit = {"--e", "0.3", "--inc", "35", "--argper", "127"};
    // The reference run, with the pair and coefficients given as numbers. The runs below omit
    // --pair, so the label's letters have to supply it.
    const RunResult numbers =
        run_batch(dir, with({"strength", "--pair", "jupiter,saturn", "--k", "2,-5,1"}, orbit));
    ASSERT_EQ(numbers.exit_status, 0) << numbers.err;
    // The spellings differ in case, spaces and order of terms. Each has 5 for J, -1 for S and -2
    // alone, which with the signs turned is k1 = -5, k2 = 1, k0 = 2.
    for (const std::string label : {"5J-1S-2", "-5j + 1s + 2", "-1S+5J-2"}) {
        // The output includes the echoed command, so equal bytes mean that the command, too, is
        // written in one form whatever the spelling.
        EXPECT_EQ(run_batch(dir, with({"strength", "--k", label}, orbit)).out, numbers.out)
            << label;
    }
    const CsvText row = parse_csv(numbers.out);
    EXPECT_EQ((std::vector<std::string>{row.text(0, "label"), row.text(0, "p1_name"),
                                        row.text(0, "p2_name")}),
              (std::vector<std::string>{"5J-1S-2", "Jupiter", "Saturn"}));
}

// An argument of perihelion of any size is taken as its remainder by 360
// (exact: 1e308 leaves 296), so the run ends with the remainder's numbers;
// the row shows the angle as given.
TEST(Batch, AnglesOfAnySizeGiveTheNumbersOfTheirRemainders) {
    const WorkDir dir;
    const std::vector<std::string> strength = {"strength", "--pair", "5,6", "--k", "1,-2,-1",
                                               "--e",      "0.3",    "--inc", "35", "--rho"};
    const CsvText huge = parse_csv(run_batch(dir, with(strength, {"--argper", "1e308"})).out);
    const CsvText rest = parse_csv(run_batch(dir, with(strength, {"--argper", "296"})).out);
    ASSERT_EQ(huge.rows.size(), 1U);
    // The columns include the 36 samples, so the whole curve has to agree, not just its summary.
    for (const std::string& name : huge.header) {
        if (name != "argper") {
            EXPECT_EQ(huge.text(0, name), rest.text(0, name)) << name;
        }
    }
    EXPECT_EQ(huge.text(0, "argper"), "1e+308");
}

// Sorting changes the order of rows but not their contents: n keeps the number from the search
// order, which lets a sorted or cut list be traced back to the full one.
TEST(Batch, OrderOfRowsAndTheStrongest) {
    const WorkDir dir;
    const std::vector<std::string> survey = {"survey", "--max-p", "16", "--max-q", "3",
                                             "--planets", "5-6", "--a-range", "2.1,3.3", "--e",
                                             "0.1", "--inc", "5", "--argper", "0"};
    const CsvText search_order = parse_csv(run_batch(dir, survey).out);
    // More than ten rows ensure that --top 5 really cuts something.
    ASSERT_GT(search_order.rows.size(), 10U);
    const CsvText by_strength = parse_csv(run_batch(dir, with(survey, {"--sort", "strength"})).out);
    const CsvText by_location = parse_csv(run_batch(dir, with(survey, {"--sort", "location"})).out);
    const CsvText top = parse_csv(run_batch(dir, with(survey, {"--top", "5"})).out);
    ASSERT_EQ(by_strength.rows.size(), search_order.rows.size());
    ASSERT_EQ(top.rows.size(), 5U);
    // Neighbours are compared, and equal values are allowed. The falling strength over the whole
    // list relies on this survey having no unreliable row stronger than a reliable one, since
    // reliability ranks first.
    for (std::size_t row = 1; row < by_strength.rows.size(); ++row) {
        EXPECT_GE(by_strength.real(row - 1, "drho"), by_strength.real(row, "drho"));
        EXPECT_LE(by_location.real(row - 1, "a"), by_location.real(row, "a"));
    }
    for (std::size_t row = 0; row < 5; ++row) {
        EXPECT_EQ(top.rows[row], by_strength.rows[row]);
        // Row numbers count from 1, so a row with n = 7 is found at index 6 of the search order.
        const auto n = static_cast<std::size_t>(top.real(row, "n"));
        EXPECT_EQ(top.rows[row], search_order.rows[n - 1]);
    }
    EXPECT_EQ(by_strength.comment("rho"), "false");
    EXPECT_NE(std::find(by_strength.comments.begin(), by_strength.comments.end(), "sort: strength"),
              by_strength.comments.end());
}

// Rows whose grid does not resolve a close approach rank after the reliable
// ones, however strong they look: at e = 0.24 the orbits of (1, -1, 2) and
// (2, -1, -2) with Mars and Jupiter pass within 0.01 au of Mars's orbit (the
// first crosses it), and their strengths exceed those of the two reliable
// rows. The numbers themselves are kept.
TEST(Batch, RowsNotReliableRankAfterTheReliableOnes) {
    const WorkDir dir;
    const std::vector<std::string> survey = {"survey", "--max-p", "6", "--max-q", "2",
                                             "--planets", "4-5", "--a-range", "1.9,2.3", "--e",
                                             "0.24", "--inc", "0", "--argper", "0"};
    const CsvText search_order = parse_csv(run_batch(dir, survey).out);
    ASSERT_EQ(search_order.rows.size(), 4U);
    // Builds the expected list from row numbers counted from 1: {3, 4, 2} takes the rows at
    // indices 2, 3 and 1. Whole rows are compared, so a demoted row must also keep its values.
    const auto in_order = [&search_order](const std::vector<std::size_t>& numbers) {
        std::vector<std::vector<std::string>> rows;
        for (const std::size_t n : numbers) {
            rows.push_back(search_order.rows[n - 1]);
        }
        return rows;
    };
    // Row 2 is not reliable and yet stronger than row 3, so sorting by strength alone would put it
    // first. This makes the orders expected below a real test of the ranking.
    EXPECT_EQ(search_order.text(1, "reliable"), "false");
    EXPECT_GT(search_order.real(1, "drho"), search_order.real(2, "drho"));
    EXPECT_EQ(parse_csv(run_batch(dir, with(survey, {"--sort", "strength"})).out).rows,
              in_order({3, 4, 2, 1}));
    // The cut follows the same ranking and drops row 1. An unreliable row can still be listed when
    // the reliable ones do not fill the count, as row 2 is here.
    EXPECT_EQ(parse_csv(run_batch(dir, with(survey, {"--top", "3"})).out).rows,
              in_order({3, 4, 2}));
    // The selection is made by rank and the sorting afterwards: the same three rows remain as with
    // --top alone, now by location. Reliability plays no part in that order, so row 2 may come
    // first.
    EXPECT_EQ(parse_csv(run_batch(dir, with(survey, {"--top", "3", "--sort", "location"})).out)
                  .rows,
              in_order({2, 4, 3}));
    // A body there: its rows are ranked and cut the same way.
    write_file(dir.path() / "c.csv", "name,a,e,inc,argper\nX,2.1,0.24,0,0\n");
    // The body's a of 2.1 with a window of 0.2 spans 1.9 to 2.3, the survey's range, and its orbit
    // is the same. The expected numbers are therefore those of the survey's --top 3.
    const CsvText body = parse_csv(run_batch(dir, {"bodies", "c.csv", "--window", "0.2",
                                                   "--max-p", "6", "--max-q", "2", "--planets",
                                                   "4-5", "--top", "3"})
                                       .out);
    ASSERT_EQ(body.rows.size(), 3U);
    EXPECT_EQ(body.text(0, "n"), "3");
    EXPECT_EQ(body.text(1, "n"), "4");
    EXPECT_EQ(body.text(2, "n"), "2");
}

// The bytes depend only on the computation: not on threads, progress or
// where the output goes.
TEST(Batch, SameComputationGivesTheSameBytes) {
    const WorkDir dir;
    // The CSV's comments echo the command, so equal bytes also require that --threads, --progress
    // and --output are left out of that echo.
    const RunResult one = run_batch(dir, with(worked_survey, {"--threads", "1"}));
    const RunResult three =
        run_batch(dir, with(worked_survey, {"--threads", "3", "--progress", "never"}));
    ASSERT_EQ(run_batch(dir, with(worked_survey, {"--output", "out.csv", "--threads", "2"}))
                  .exit_status,
              0);
    EXPECT_EQ(one.out, three.out);
    EXPECT_EQ(one.out, dir.read("out.csv"));
}

// The runs' error stream is captured rather than shown on a terminal, so by default nothing may
// appear there. When forced, the count has to reach the full 2/2 and end with a line break, so
// that whatever is printed next starts on a fresh line.
TEST(Batch, ProgressLineOnlyWhenAskedOrOnATerminal) {
    const WorkDir dir;
    EXPECT_EQ(run_batch(dir, worked_survey).err, "");
    const RunResult always = run_batch(dir, with(worked_survey, {"--progress", "always"}));
    EXPECT_EQ(always.exit_status, 0);
    EXPECT_NE(always.err.find("2/2 resonances"), std::string::npos) << always.err;
    EXPECT_EQ(always.err.back(), '\n');
}

// A comma-decimal locale in the environment changes nothing.
TEST(Batch, CommaDecimalLocaleChangesNothing) {
    // The pipeline's status is that of grep, nonzero when no line matches. The hyphen is optional
    // and case is ignored, since systems list the locale as de_DE.utf8 or de_DE.UTF-8. Without the
    // locale the program could not switch to decimal commas and the test would prove nothing, so
    // it is skipped.
    if (std::system("locale -a 2>/dev/null | grep -qi '^de_DE.utf-\\?8$'") != 0) {
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed (scripts/install-deps makes it)";
    }
    const WorkDir dir;
    RunOptions options;
    options.args = worked_survey;
    options.environment = {"LC_ALL=de_DE.UTF-8", "LANG=de_DE.UTF-8"};
    const RunResult german = run_tool(dir, options);
    // A decimal comma would be especially harmful here, because it is also the CSV's separator:
    // 0.3 would turn into two cells.
    EXPECT_EQ(german.out, run_batch(dir, worked_survey).out);
    // The same options are reused for the dialogue: the answers become its input and the arguments
    // are emptied, while the German environment stays in place.
    options.input = worked_answers;
    options.args = {};
    // Both dialogues write a results file, so the reference run needs its own directory; the two
    // files are compared below.
    const WorkDir dialogue_dir;
    EXPECT_EQ(run_tool(dir, options).out, run_tool(dialogue_dir, worked_answers).out);
    EXPECT_EQ(dir.read_results(), dialogue_dir.read_results());
}

}  // namespace
}  // namespace tbres::e2e
