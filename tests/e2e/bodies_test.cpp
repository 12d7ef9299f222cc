// tbres bodies end to end: each body's rows are the rows of a survey of its
// window at its own orbit, ranked; catalogues that cannot be read stop the
// run before anything is written; bodies outside the method's domain are
// skipped and named.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "csv_text.hpp"
#include "gzip_text.hpp"
#include "tool_run.hpp"

namespace tbres::e2e {
namespace {

// Runs the tbres tool on small catalogues and checks its exit status, its error text and the CSV
// it prints. Expected rows are not stored: survey_of asks the tool's own survey command for one
// body's window, and expect_rows_of_surveys walks the bodies output beside those answers. The
// refusal tests are tables of cases, where one parameterized body serves each table and a case
// brings its input and the exact message. A test makes its own WorkDir and writes its files there
// before the run, because the relative names on the command line are resolved in that directory.
const std::filesystem::path fixtures = TBRES_CATALOGUE_FIXTURES;

// The elements stay as text so that survey's options and the catalogue receive the same digits.
// They go through read_double only where a number is needed: the ends of the window and the
// expected columns.
struct Body {
    std::string name, a, e, inc, argper;
};

// The bodies of the fixtures numbered_asteroids.dat and .csv, whose source
// the fixtures cite.
const std::vector<Body> numbered = {
    {"(1) Ceres", "2.7665466", "0.0785634", "10.58595", "72.44742"},
    {"(2) Pallas", "2.7711488", "0.2312416", "34.84160", "310.06331"},
    {"(3) Juno", "2.6711744", "0.2551627", "12.98086", "248.18733"},
    {"(4) Vesta", "2.3612165", "0.0883124", "7.13461", "149.88186"},
    {"(10) Hygiea", "3.1389913", "0.1164623", "3.84094", "313.01188"},
};

// Made-up bodies: one at the location of Jupiter-Saturn (1, -2, -1), one a
// window away from it, one between two resonances, and names that the csv
// output must quote.
const std::vector<Body> made_up = {
    {"At 1J-2S-1", "2.899355265981128", "0.3", "35", "127"},
    {"Window edge", "2.919355265981128", "0.1", "5", "60"},
    {"Comma, \"quoted\" #1", "2.99", "0", "0", "0"},
    {"Ünïcode; name", "3.05", "0.25", "20", "300"},
};

// Writes the bodies as CSV with the columns in another order than Body's and with an extra H, so
// the rows come out right only if columns are found by header name. Names are quoted and inner
// quotes doubled: Comma, "quoted" #1 becomes "Comma, ""quoted"" #1". extra_rows is appended raw,
// so it must follow the header's column order and end its own lines.
std::string csv_catalogue(const std::vector<Body>& bodies, const std::string& extra_rows = "") {
    std::string text = "inc,name,a,argper,e,H\n";
    for (const Body& b : bodies) {
        std::string quoted = "\"";
        for (const char c : b.name) {
            quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        }
        text += b.inc + "," + quoted + "\"," + b.a + "," + b.argper + "," + b.e + ",15.1\n";
    }
    return text + extra_rows;
}

// Shared by the bodies and the survey runs. The comparison holds only while both search the same
// resonances, so change the limits here and not in one command.
const std::vector<std::string> search = {"--max-p", "12", "--max-q", "4", "--planets", "5-6"};
// Half-width in au: the range searched runs from a - window to a + window. Tests that spell out
// their options write the same value as 0.02.
constexpr double window = 0.02;

// Takes a by value, so the caller's list is left as it was. A braced list gives the compiler no T,
// so in each call at least one argument must be a real vector, or T must be named.
template <typename T>
std::vector<T> joined(std::vector<T> a, const std::vector<T>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The survey of the body's window at its orbit, strongest first.
CsvText survey_of(const WorkDir& dir, const Body& body, const std::vector<std::string>& top) {
    // Rounding counts here, because one body sits on the edge of its window: 2.919355265981128 -
    // 0.02 comes to about 2.899355265981128, the very location of the resonance that the first
    // made-up body lies on.
    const double a = read_double(body.a);
    const RunResult run = run_batch(
        dir, joined(joined({"survey"}, search),
                    joined({"--a-range", shortest(a - window) + "," + shortest(a + window), "--e",
                            body.e, "--inc", body.inc, "--argper", body.argper, "--sort",
                            "strength"},
                           top)));
    // EXPECT and not ASSERT, since a gtest ASSERT can only be used in a function returning void.
    // After a failure the output is still parsed and handed back.
    EXPECT_EQ(run.exit_status, 0) << run.err;
    return parse_csv(run.out);
}

// Every body's rows in the output are the survey's rows, in its order, with
// the body's columns before them and delta_a after.
void expect_rows_of_surveys(const WorkDir& dir, const std::string& catalogue,
                            const std::vector<Body>& bodies, const std::vector<std::string>& top) {
    // The bodies must be listed in the catalogue's order, because the output is walked once from
    // top to bottom. A failed ASSERT leaves this function only; the calling test goes on.
    const RunResult run = run_batch(
        dir, joined(joined<std::string>({"bodies", catalogue, "--window", shortest(window)}, search), top));
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const CsvText out = parse_csv(run.out);
    ASSERT_EQ(out.header.front(), "body");
    // One cursor for the whole output. It is not reset between bodies, so a missing, extra or
    // misplaced row shifts what follows and is noticed.
    std::size_t row = 0;
    // Counts the bodies that have rows, so that a run where both commands print nothing cannot
    // pass.
    std::size_t with_rows = 0;
    for (const Body& body : bodies) {
        const CsvText survey = survey_of(dir, body, top);
        with_rows += survey.rows.empty() ? 0 : 1;
        for (const std::vector<std::string>& want : survey.rows) {
            ASSERT_LT(row, out.rows.size()) << body.name;
            const std::vector<std::string>& got = out.rows[row++];
            EXPECT_EQ(got[0], body.name);
            // Fields 1 to 4 are the body's elements as the tool prints them, so the catalogue's
            // text is read and printed again before comparing: an e given as 0.10 would be
            // expected as the shortest form of that number.
            EXPECT_EQ(std::vector<std::string>(got.begin() + 1, got.begin() + 5),
                      (std::vector<std::string>{shortest(read_double(body.a)), shortest(read_double(body.e)),
                                                shortest(read_double(body.inc)),
                                                shortest(read_double(body.argper))}));
            // What lies between the five body columns and the last one must be the survey's row in
            // full. Of the 29 columns in the bodies header, that leaves 23.
            EXPECT_EQ(std::vector<std::string>(got.begin() + 5, got.end() - 1), want) << body.name;
            // delta_a is the body's a minus the resonance's, so it is positive when the body lies
            // farther out: the body at the window's edge has about +0.02 for 1J-2S-1. The equality
            // is exact, so the printed a must read back to the number the tool subtracted.
            EXPECT_EQ(got.back(), shortest(read_double(body.a) - read_double(want[survey.column("a")])));
        }
    }
    // Catches rows left over after the last body.
    EXPECT_EQ(row, out.rows.size());
    EXPECT_GE(with_rows, 3U) << "the fixture should give rows for several bodies";
}

TEST(Bodies, RowsAreEachBodysSurveyRankedByStrength) {
    const WorkDir dir;
    expect_rows_of_surveys(dir, (fixtures / "numbered_asteroids.dat").string(), numbered, {});
    write_file(dir.path() / "made_up.csv", csv_catalogue(made_up));
    expect_rows_of_surveys(dir, "made_up.csv", made_up, {});
}

TEST(Bodies, TopKeepsTheStrongestOfEachBody) {
    const WorkDir dir;
    // Nine bodies in one catalogue with --top 1. The survey of each body gets the same option, so
    // the limit must count per body; a limit on the whole run would leave a single row and fail at
    // the second body that has any.
    write_file(dir.path() / "all.csv", csv_catalogue(joined(numbered, made_up)));
    expect_rows_of_surveys(dir, "all.csv", joined(numbered, made_up), {"--top", "1"});
}

// The two formats of one catalogue give the same rows.
TEST(Bodies, OrbitLinesAndCsvGiveTheSameRows) {
    const WorkDir dir;
    // Compares the rows and not the whole output, because the "# " lines name the catalogue file
    // and so differ between the two runs.
    const auto rows_of = [&](const char* file) {
        const RunResult run = run_batch(
            dir, joined({"bodies", (fixtures / file).string(), "--window", "0.02"}, search));
        EXPECT_EQ(run.exit_status, 0) << run.err;
        return parse_csv(run.out).lines;
    };
    const std::vector<std::string> lines = rows_of("numbered_asteroids.dat");
    // Two empty results would also be equal.
    EXPECT_FALSE(lines.empty());
    EXPECT_EQ(rows_of("numbered_asteroids.csv"), lines);
}

TEST(Bodies, HeaderNamesTheCatalogueAndItsDigest) {
    const WorkDir dir;
    const std::string catalogue = csv_catalogue(made_up);
    write_file(dir.path() / "c.csv", catalogue);
    const RunResult run =
        run_batch(dir, joined({"bodies", "c.csv", "--window", "0.02", "--top", "2"}, search));
    const CsvText out = parse_csv(run.out);
    // The command is written in a fixed order, not as typed: --top 2 was given before the search
    // options and is recorded after them.
    EXPECT_EQ(out.comments.at(1),
              "command: tbres bodies c.csv --window 0.02 --max-p 12 --max-q 4 --planets 5-6 --top 2");
    EXPECT_EQ(out.comment("catalogue"), "c.csv");
    EXPECT_EQ(out.comment("catalogue_bytes"), std::to_string(catalogue.size()));
    EXPECT_EQ(out.comment("bodies"), "4");
    EXPECT_EQ(out.header,
              (std::vector<std::string>{"body", "body_a", "body_e", "body_inc", "body_argper", "n",
                                        "a", "k0", "k1", "p1", "k2", "p2", "label", "p1_name",
                                        "p2_name", "p", "q", "e", "inc",
                                        "argper", "drho", "rho_mean", "sigma_min", "sigma_max",
                                        "minima_count", "moid1", "moid2", "reliable",
                                        "delta_a"}));
    // One byte more is another catalogue.
    write_file(dir.path() / "c.csv", catalogue + "\n");
    // The added newline is an empty last line and brings no new body. The digest has to change all
    // the same, since it covers the file's bytes and not the bodies read from them.
    const RunResult changed =
        run_batch(dir, joined({"bodies", "c.csv", "--window", "0.02", "--top", "2"}, search));
    EXPECT_NE(parse_csv(changed.out).comment("catalogue_fnv1a"), out.comment("catalogue_fnv1a"));
}

TEST(Bodies, BodiesOutsideTheDomainAreSkippedAndNamed) {
    const WorkDir dir;
    write_file(dir.path() / "c.csv",
               csv_catalogue({made_up[0]}, "1,Unbound,2.9,10,1.0,15\n"
                                           "1,Negative,2.9,10,-0.1,15\n"
                                           "1,Not finite,nan,10,0.1,15\n"));
    const RunResult run = run_batch(dir, joined({"bodies", "c.csv", "--window", "0.02"}, search));
    // Skipping is not a failure: the status stays 0, and the skipped bodies are reported both on
    // the error stream and, as JSON, in the output's own header.
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.err,
              "tbres bodies: 3 of 4 bodies skipped, outside the method's domain (all named in the "
              "output's # lines): Unbound (line 3, e >= 1), Negative (line 4, e < 0), Not finite "
              "(line 5, non-finite element)\n");
    const CsvText out = parse_csv(run.out);
    EXPECT_EQ(out.comment("skipped"), "3");
    EXPECT_EQ(out.comment("skipped_bodies"),
              R"([{"body":"Unbound","line":3,"why":"e >= 1"},{"body":"Negative","line":4,)"
              R"("why":"e < 0"},{"body":"Not finite","line":5,"why":"non-finite element"}])");
    for (const std::vector<std::string>& row : out.rows) {
        EXPECT_EQ(row.front(), made_up[0].name);
    }
}

struct BadCatalogue {
    const char* name;
    std::string text;
    std::string message;  // after "FILE:"
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of its type.
// Without it a failure would show the struct as raw bytes.
void PrintTo(const BadCatalogue& c, std::ostream* os) { *os << c.name; }

class UnreadableCatalogue : public testing::TestWithParam<BadCatalogue> {};

// The whole file is read before anything is computed: a bad line anywhere
// ends the run with its place, and no output file is made.
TEST_P(UnreadableCatalogue, StopsTheRunBeforeAnyOutput) {
    const WorkDir dir;
    // CSV and orbit-line cases share this one file name and no option tells them apart, so the
    // format has to be recognised from the contents.
    write_file(dir.path() / "cat.txt", GetParam().text);
    const RunResult run = run_batch(
        dir, joined({"bodies", "cat.txt", "--window", "0.02", "--output", "out.csv"}, search));
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.err, "cat.txt:" + GetParam().message + "\n");
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.csv"));
}

const std::string good_rows = "name,a,e,inc,argper\nA,2.9,0.1,5,60\nB,2.95,0.1,5,60\n";

// Builds a line of blanks with only the fields that bodies needs. Offsets count from 0 and the
// messages' columns from 1: offset 70 with width 9 is columns 71-79, and offset 92 with width 11
// ends at column 103. Each text must be exactly as wide as its field, e included, or replace would
// shift the fields after it.
std::string orbit_line(const std::string& e) {
    std::string line(202, ' ');
    line.replace(0, 5, "00001");
    line.replace(37, 9, "  72.4474");
    line.replace(59, 9, "  10.5860");
    line.replace(70, 9, e);
    line.replace(92, 11, "  2.7665466");
    return line + "\n";
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, UnreadableCatalogue,
    testing::Values(
        BadCatalogue{"CsvFieldNotANumber", good_rows + "C,2.9,0.1,x5,60\n",
                     "4: inc (column 4) is not a number: \"x5\""},
        BadCatalogue{"CsvRowMissingAColumn", good_rows + "C,2.9,0.1,5\n",
                     "4: argper (column 5) is missing: the row has 4 fields, the header 5"},
        BadCatalogue{"CsvHeaderWithoutAColumn", "name,a,e,inc\nA,2.9,0.1,5\n",
                     "1: the CSV header has no column \"argper\""},
        BadCatalogue{"OrbitLineFieldNotANumber",
                     "---------------\n" + orbit_line("0.0785634") + orbit_line("0.07x5634"),
                     "3: eccentricity (columns 71-79) is not a number: \"0.07x5634\""},
        BadCatalogue{"OrbitLineTooShort",
                     "---------------\n" + orbit_line("0.0785634") + orbit_line("0.0785634").substr(0, 80) + "\n",
                     "3: line too short for the orbit fields: 80 characters, they end at column 103"},
        BadCatalogue{"Empty", "", "1: no CSV header or orbit line before the end of the file"}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadOptions {
    const char* name;
    std::vector<std::string> args;
    std::string message;
};

void PrintTo(const BadOptions& c, std::ostream* os) { *os << c.name; }

class BodiesUsage : public testing::TestWithParam<BadOptions> {};

TEST_P(BodiesUsage, IsRefusedWithTheOptionNamed) {
    const WorkDir dir;
    // The catalogue is good, so the refusal can only come from the options.
    write_file(dir.path() / "c.csv", good_rows);
    const RunResult run = run_batch(dir, joined({"bodies", "c.csv"}, GetParam().args));
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.err, GetParam().message + "\n");
    EXPECT_EQ(run.out, "");
}

// Begins with the closing quote: a case supplies the opening one and the value, so '0 and this
// tail join into '0' is not allowed.
const std::string window_rule = "' is not allowed: a finite number of au above 0";

// NoPlanets spells out its limits instead of adding search, which already holds --planets.
INSTANTIATE_TEST_SUITE_P(
    Bodies, BodiesUsage,
    testing::Values(
        BadOptions{"WindowZero", joined({"--window", "0"}, search),
                   "tbres bodies: --window: '0" + window_rule},
        BadOptions{"WindowNegative", joined({"--window", "-0.01"}, search),
                   "tbres bodies: --window: '-0.01" + window_rule},
        BadOptions{"WindowInfinite", joined({"--window", "inf"}, search),
                   "tbres bodies: --window: 'inf" + window_rule},
        BadOptions{"WindowNotANumber", joined({"--window", "nan"}, search),
                   "tbres bodies: --window: 'nan" + window_rule},
        BadOptions{"DatFormat", joined({"--window", "0.01", "--format", "dat"}, search),
                   "tbres bodies: --format: 'dat' is not allowed: csv or json: dat holds the "
                   "dialogue's columns only"},
        BadOptions{"NoPlanets", {"--window", "0.01", "--max-p", "8", "--max-q", "2"},
                   "tbres bodies: --planets or --pair is required"}),
    [](const auto& info) { return std::string(info.param.name); });

struct NotACatalogueFile {
    const char* name;
    // Runs in the work directory once c.csv exists, so a case can make links to it.
    std::function<void(const WorkDir&)> prepare;
    std::vector<std::string> args;  // the catalogue and --output
    std::string message;
};

void PrintTo(const NotACatalogueFile& c, std::ostream* os) { *os << c.name; }

class CatalogueNotAFile : public testing::TestWithParam<NotACatalogueFile> {};

// What cannot be read three times, or would be destroyed by the output, is
// refused before anything is read or written: c.csv stays as it was and no
// output appears.
TEST_P(CatalogueNotAFile, IsRefusedUpFront) {
    const WorkDir dir;
    write_file(dir.path() / "c.csv", good_rows);
    GetParam().prepare(dir);
    const RunResult run =
        run_batch(dir, joined(joined({"bodies"}, GetParam().args), joined({"--window", "0.02"},
                                                                          search)));
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.err, GetParam().message + "\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(read_file(dir.path() / "c.csv"), good_rows);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.csv"));
}

const std::string not_a_file = ", not a regular file: give a file, or - for standard input";
const std::string is_the_catalogue = "': the results would replace it; choose another file";

// Nothing writes to the FIFO, and opening one for reading waits for a writer, so its kind has to
// be found before such an open or the test would hang. The /dev/stdin case relies on run_batch
// giving the tool a pipe as its input. The last two cases add --force and --resume, which must not
// lift the refusal.
INSTANTIATE_TEST_SUITE_P(
    Bodies, CatalogueNotAFile,
    testing::Values(
        NotACatalogueFile{"Pipe",
                          [](const WorkDir& dir) {
                              ::mkfifo((dir.path() / "c.fifo").c_str(), 0600);
                          },
                          {"c.fifo"},
                          "tbres bodies: the catalogue 'c.fifo' is a pipe" + not_a_file},
        NotACatalogueFile{"StandardInputByItsPath", [](const WorkDir&) {}, {"/dev/stdin"},
                          "tbres bodies: the catalogue '/dev/stdin' is a pipe" + not_a_file},
        NotACatalogueFile{"Directory",
                          [](const WorkDir& dir) {
                              std::filesystem::create_directory(dir.path() / "c.d");
                          },
                          {"c.d"},
                          "tbres bodies: the catalogue 'c.d' is a directory" + not_a_file},
        NotACatalogueFile{"Device", [](const WorkDir&) {}, {"/dev/null"},
                          "tbres bodies: the catalogue '/dev/null' is a device" + not_a_file},
        NotACatalogueFile{"OutputIsTheCatalogue", [](const WorkDir&) {},
                          {"c.csv", "--output", "c.csv", "--force"},
                          "tbres bodies: --output: 'c.csv' is the catalogue 'c.csv" +
                              is_the_catalogue},
        NotACatalogueFile{"OutputIsALinkToTheCatalogue",
                          [](const WorkDir& dir) {
                              // Comparing paths would not reveal this case: soft.csv resolves to
                              // c.csv, while hard.csv is a second name of the same file and
                              // resolves to itself. Only the identity of the file shows that they
                              // are one.
                              std::filesystem::create_hard_link(dir.path() / "c.csv",
                                                                dir.path() / "hard.csv");
                              // A relative link target is resolved from the link's own directory,
                              // so plain c.csv is right whatever directory the test runs in.
                              std::filesystem::create_symlink("c.csv", dir.path() / "soft.csv");
                          },
                          {"soft.csv", "--output", "hard.csv", "--resume"},
                          "tbres bodies: --output: 'hard.csv' is the catalogue 'soft.csv" +
                              is_the_catalogue}),
    [](const auto& info) { return std::string(info.param.name); });

// "-" reads the catalogue from standard input once: the rows are those of
// the same file given by name, and the file so made can be continued.
TEST(Bodies, CatalogueOnStandardInput) {
    const WorkDir dir;
    const std::string catalogue = spread_catalogue(12);
    write_file(dir.path() / "c.csv", catalogue);
    const std::vector<std::string> options = joined({"--window", "0.02"}, search);
    const RunResult named = run_batch(dir, joined({"bodies", "c.csv"}, options));
    ASSERT_EQ(named.exit_status, 0) << named.err;
    RunOptions piped;
    piped.args = joined({"bodies", "-", "--output", "out.csv"}, options);
    piped.input = catalogue;
    const RunResult run = run_tool(dir, piped);
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const CsvText from_name = parse_csv(named.out);
    const CsvText from_input = parse_csv(dir.read("out.csv"));
    EXPECT_EQ(from_input.lines, from_name.lines);
    EXPECT_GE(from_input.lines.size(), 3U);
    EXPECT_EQ(from_input.comment("catalogue"), "-");
    EXPECT_EQ(from_input.comment("catalogue_fnv1a"), from_name.comment("catalogue_fnv1a"));
    const std::string whole = dir.read("out.csv");
    // Drops the last 30 bytes, as if the run had been interrupted while writing its end.
    write_file(dir.path() / "out.csv", whole.substr(0, whole.size() - 30));
    // piped.input is still set, so the catalogue is sent again: a resumed run cannot go back to
    // the earlier input. The result must equal the whole file, header included, so --resume must
    // leave no trace in the recorded command.
    piped.args = joined(piped.args, {"--resume"});
    const RunResult resumed = run_tool(dir, piped);
    EXPECT_EQ(resumed.exit_status, 0) << resumed.err;
    EXPECT_EQ(dir.read("out.csv"), whole);
}

// A catalogue compressed with gzip, in one member or several one after
// another, by name or on standard input, gives the rows of its text; the
// "# " lines size and hash the compressed bytes, as they were read.
TEST(Bodies, GzipCatalogueGivesTheRowsOfItsText) {
    const WorkDir dir;
    const std::string catalogue = spread_catalogue(12);
    write_file(dir.path() / "c.csv", catalogue);
    // The first line end at or after the middle, plus one, so that each gzip member holds whole
    // lines: with a newline at byte 310, the first member takes bytes 0 to 310.
    const std::size_t half = catalogue.find('\n', catalogue.size() / 2) + 1;
    // Gzip members set one after another are a valid gzip file whose text is the members' texts
    // joined. A reader that stopped after the first would lose the later bodies, which the
    // comparison of rows and of the body count would show.
    const std::string compressed =
        gzipped(catalogue.substr(0, half)) + gzipped(catalogue.substr(half));
    write_file(dir.path() / "c.csv.gz", compressed);
    const std::vector<std::string> options = joined({"--window", "0.02"}, search);
    const RunResult plain = run_batch(dir, joined({"bodies", "c.csv"}, options));
    const RunResult named = run_batch(dir, joined({"bodies", "c.csv.gz"}, options));
    RunOptions piped;
    piped.args = joined({"bodies", "-"}, options);
    piped.input = compressed;
    const RunResult run = run_tool(dir, piped);
    ASSERT_EQ(named.exit_status, 0) << named.err;
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const CsvText from_text = parse_csv(plain.out);
    EXPECT_GE(from_text.lines.size(), 3U);
    for (const CsvText& from_gzip : {parse_csv(named.out), parse_csv(run.out)}) {
        EXPECT_EQ(from_gzip.lines, from_text.lines);
        EXPECT_EQ(from_gzip.comment("catalogue_bytes"), std::to_string(compressed.size()));
        EXPECT_EQ(from_gzip.comment("bodies"), from_text.comment("bodies"));
    }
}

// Compressed data cut short or damaged stops the run at the line it spoils,
// with what is wrong.
TEST(Bodies, DamagedGzipCatalogueIsRefusedWithWhatIsWrong) {
    const WorkDir dir;
    const std::string compressed = gzipped(spread_catalogue(200));
    std::string damaged = compressed;
    // XOR with a value other than zero changes each of the 30 bytes for certain, whatever it held.
    // The bytes lie past gzip's fixed 10-byte header, so the file is still recognised as gzip; the
    // catalogue of 200 bodies keeps the compressed data longer than the 60 bytes touched.
    for (std::size_t j = 30; j < 60; ++j) {
        damaged[j] = static_cast<char>(damaged[j] ^ 0x5a);
    }
    // A gzip member ends with a 4-byte checksum and a 4-byte length. Cutting 4 bytes removes just
    // the length, so the text itself is complete and only the trailer shows the cut. The damaged
    // case stops at the parenthesis, leaving the detail inside it open.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {compressed.substr(0, 20), "c.gz:1: the gzip data ends before its end\n"},
        {compressed.substr(0, compressed.size() - 4), "the gzip data ends before its end\n"},
        {damaged, "the gzip data is damaged ("}};
    for (const auto& [bytes, message] : cases) {
        write_file(dir.path() / "c.gz", bytes);
        const RunResult run = run_batch(
            dir, joined({"bodies", "c.gz", "--window", "0.02", "--output", "out.csv"}, search));
        EXPECT_EQ(run.exit_status, 2);
        // rfind from position 0 can match only at the start, so this tests a prefix. The line
        // number is left open, as it depends on how much text came out before the fault.
        EXPECT_EQ(run.err.rfind("c.gz:", 0), 0U) << run.err;
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.csv"));
    }
}

TEST(Bodies, MissingCatalogueIsAUsageError) {
    const WorkDir dir;
    const RunResult run = run_batch(dir, joined({"bodies", "none.csv", "--window", "0.02"}, search));
    EXPECT_EQ(run.exit_status, 2);
    // No line number here, since no line was read; the end of the message is the system's text for
    // a file that does not exist.
    EXPECT_EQ(run.err, "tbres bodies: cannot read the catalogue 'none.csv': No such file or directory\n");
}

}  // namespace
}  // namespace tbres::e2e
