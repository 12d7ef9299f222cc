#include "catalogue/catalogue_reader.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/catalogue_error.hpp"
#include "support/same_bits.hpp"
#include "synthetic_catalogue.hpp"

namespace tbres::catalogue {
namespace {

using testing::OrbitFields;
using testing::orbit_line;
using testing::same_bits;
using testing::synthetic_fields;

std::vector<CatalogueBody> read_all(const std::string& text, CatalogueFormat* format = nullptr) {
    std::istringstream in(text);
    CatalogueReader reader(in, "cat.txt");
    if (format != nullptr) {
        *format = reader.format();
    }
    std::vector<CatalogueBody> bodies;
    CatalogueBody body;
    while (reader.next(body)) {
        bodies.push_back(body);
    }
    return bodies;
}

std::vector<CatalogueBody> read_file(const std::string& name, CatalogueFormat& format) {
    const std::string path = std::string(TBRES_CATALOGUE_FIXTURES) + "/" + name;
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.is_open()) << path;
    CatalogueReader reader(in, name);
    format = reader.format();
    std::vector<CatalogueBody> bodies;
    CatalogueBody body;
    while (reader.next(body)) {
        bodies.push_back(body);
    }
    return bodies;
}

// The message the reader throws for the text, or "" when it reads it all.
std::string error_for(const std::string& text) {
    try {
        read_all(text);
    } catch (const CatalogueError& error) {
        return error.what();
    }
    return "";
}

::testing::AssertionResult same_body(const CatalogueBody& want, const CatalogueBody& got) {
    if (want.name != got.name) {
        return ::testing::AssertionFailure() << "name: want " << want.name << " got " << got.name;
    }
    for (const auto& [label, w, g] : {std::tuple{"a", want.a, got.a}, std::tuple{"e", want.e, got.e},
                                       std::tuple{"inc", want.inc, got.inc},
                                       std::tuple{"argper", want.argper, got.argper}}) {
        if (auto same = same_bits(w, g); !same) {
            return same << " in " << label << " of " << want.name;
        }
    }
    if (want.domain != got.domain) {
        return ::testing::AssertionFailure() << "domain of " << want.name;
    }
    return ::testing::AssertionSuccess();
}

const std::string csv_header = "name,a,e,inc,argper\n";

// --- Real asteroids ------------------------------------------------------

TEST(CatalogueFixtures, BothFormatsGiveThePublishedElementsBitForBit) {
    // The elements as written in the files; the compiler's reading of each
    // literal is the nearest double.
    const std::vector<CatalogueBody> want = {
        {"(1) Ceres", 2.7665466, 0.0785634, 10.58595, 72.44742, 12, BodyDomain::inside},
        {"(2) Pallas", 2.7711488, 0.2312416, 34.84160, 310.06331, 13, BodyDomain::inside},
        {"(3) Juno", 2.6711744, 0.2551627, 12.98086, 248.18733, 14, BodyDomain::inside},
        {"(4) Vesta", 2.3612165, 0.0883124, 7.13461, 149.88186, 16, BodyDomain::inside},
        {"(10) Hygiea", 3.1389913, 0.1164623, 3.84094, 313.01188, 17, BodyDomain::inside},
    };
    CatalogueFormat orbit_format{};
    CatalogueFormat csv_format{};
    const std::vector<CatalogueBody> orbits = read_file("numbered_asteroids.dat", orbit_format);
    const std::vector<CatalogueBody> rows = read_file("numbered_asteroids.csv", csv_format);
    EXPECT_EQ(orbit_format, CatalogueFormat::orbit_lines);
    EXPECT_EQ(csv_format, CatalogueFormat::csv);
    ASSERT_EQ(orbits.size(), want.size());
    ASSERT_EQ(rows.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_TRUE(same_body(want[i], orbits[i]));
        EXPECT_TRUE(same_body(want[i], rows[i]));
        EXPECT_EQ(orbits[i].line, want[i].line) << want[i].name;
        EXPECT_EQ(rows[i].line, i + 6) << want[i].name;
    }
    // Where each body is on its orbit, from both files alike.
    const double mean_anomalies[] = {199.31747, 181.70142, 122.32357, 56.40276, 15.29657};
    const double nodes[] = {80.37910, 173.12644, 169.91025, 103.90428, 283.41502};
    for (std::size_t i = 0; i < want.size(); ++i) {
        for (const CatalogueBody* body : {&orbits[i], &rows[i]}) {
            ASSERT_TRUE(body->epoch && body->mean_anomaly && body->node) << want[i].name;
            EXPECT_TRUE(same_bits(2455800.5, *body->epoch)) << want[i].name;  // K118R
            EXPECT_TRUE(same_bits(mean_anomalies[i], *body->mean_anomaly)) << want[i].name;
            EXPECT_TRUE(same_bits(nodes[i], *body->node)) << want[i].name;
        }
    }
}

// --- Formats found from the content --------------------------------------

TEST(CatalogueDetection, FindsTheFormatFromTheContent) {
    const std::string ceres = orbit_line({"00001", "72.44742", "10.58595", "0.0785634",
                                          "2.7665466", "(1) Ceres"});
    struct Row {
        const char* label;
        std::string text;
        CatalogueFormat format;
        std::string first_name;
        std::uint64_t first_line;
    };
    const Row rows[] = {
        {"csv", csv_header + "Ceres,2.77,0.08,10.6,72.4\n", CatalogueFormat::csv, "Ceres", 2},
        {"csv after comments and blanks",
         "# catalogue\n\n# of one body\n  \nargper, inc ,e,\"a\",name\n72.4,10.6,0.08,2.77,Ceres\n",
         CatalogueFormat::csv, "Ceres", 6},
        {"csv with a byte order mark", "\xEF\xBB\xBF" + csv_header + "Ceres,2.77,0.08,10.6,72.4\n",
         CatalogueFormat::csv, "Ceres", 2},
        {"csv header in any letter case", "Name,A,E,INC,ArgPer\nCeres,2.77,0.08,10.6,72.4\n",
         CatalogueFormat::csv, "Ceres", 2},
        {"orbit lines after a preamble",
         "MINOR PLANET CENTER ORBIT DATABASE\n\nname, a, e, in prose\n-----------\n\n" + ceres + "\n",
         CatalogueFormat::orbit_lines, "(1) Ceres", 6},
        {"orbit lines without a preamble", ceres + "\n" + ceres, CatalogueFormat::orbit_lines,
         "(1) Ceres", 1},
        {"orbit lines after blank lines, CRLF", "\r\n\r\n" + ceres + "\r\n",
         CatalogueFormat::orbit_lines, "(1) Ceres", 3},
        {"orbit line with a byte order mark", "\xEF\xBB\xBF" + ceres + "\n",
         CatalogueFormat::orbit_lines, "(1) Ceres", 1},
    };
    for (const Row& row : rows) {
        CatalogueFormat format{};
        const std::vector<CatalogueBody> bodies = read_all(row.text, &format);
        EXPECT_EQ(format, row.format) << row.label;
        ASSERT_FALSE(bodies.empty()) << row.label;
        EXPECT_EQ(bodies[0].name, row.first_name) << row.label;
        EXPECT_EQ(bodies[0].line, row.first_line) << row.label;
        EXPECT_TRUE(same_bits(bodies[0].e, row.format == CatalogueFormat::csv ? 0.08 : 0.0785634))
            << row.label;
    }
}

TEST(CatalogueDetection, HeaderOrPreambleWithNoBodiesIsAnEmptyCatalogue) {
    EXPECT_TRUE(read_all(csv_header).empty());
    EXPECT_TRUE(read_all("Orbits\n----------\n\n").empty());
}

// --- Orbit lines ---------------------------------------------------------

TEST(OrbitLines, NameIsTheReadableDesignationElseThePackedOne) {
    OrbitFields fields{"K11A01B", "1.5", "2.5", "0.5", "3.5", "2011 AB1"};
    const std::string readable = orbit_line(fields);
    fields.readable = "";
    const std::string blank = orbit_line(fields);
    const std::string text = readable + "\n" + blank + "\n" + blank.substr(0, 103) + "\n" +
                             blank.substr(0, 170) + "\n";
    const std::vector<CatalogueBody> bodies = read_all(text);
    ASSERT_EQ(bodies.size(), 4u);
    EXPECT_EQ(bodies[0].name, "2011 AB1");
    EXPECT_EQ(bodies[1].name, "K11A01B");
    EXPECT_EQ(bodies[2].name, "K11A01B");
    EXPECT_EQ(bodies[3].name, "K11A01B");
    EXPECT_TRUE(same_bits(3.5, bodies[2].a));
}

TEST(OrbitLines, SyntheticLinesReadAsTheirTextsAcrossBufferBlocks) {
    // 2 000 lines of 203 bytes cross several of the reader's blocks; every
    // element must be the C library's reading of its field.
    std::string text = "Synthetic\n----------\n";
    for (std::uint64_t k = 1; k <= 2000; ++k) {
        text += orbit_line(synthetic_fields(k));
        text += k % 3 == 0 ? "\r\n" : "\n";
    }
    const std::vector<CatalogueBody> bodies = read_all(text);
    ASSERT_EQ(bodies.size(), 2000u);
    for (std::uint64_t k = 1; k <= 2000; ++k) {
        const OrbitFields fields = synthetic_fields(k);
        const CatalogueBody want{fields.readable,
                                 std::strtod(fields.a.c_str(), nullptr),
                                 std::strtod(fields.e.c_str(), nullptr),
                                 std::strtod(fields.inc.c_str(), nullptr),
                                 std::strtod(fields.argper.c_str(), nullptr),
                                 k + 2,
                                 BodyDomain::inside};
        const CatalogueBody& got = bodies[k - 1];
        ASSERT_TRUE(same_body(want, got)) << "body " << k;
        ASSERT_EQ(got.line, want.line);
    }
}

// --- CSV -----------------------------------------------------------------

// The epoch, mean anomaly and node of an orbit line, columns 21-25, 27-35
// and 49-57: each may be blank; text there must be a packed date or a number.
TEST(OrbitLines, EpochMeanAnomalyAndNodeWhenGiven) {
    const std::string preamble = "Orbits\n----------\n";
    const std::string good = orbit_line(
        OrbitFields{"00001", "72.44742", "10.58595", "0.0785634", "2.7665466", "(1) Ceres"});
    auto line_with = [&](const std::string& epoch, const std::string& mean_anomaly,
                         const std::string& node) {
        std::string line = good;
        line.replace(20, 5, (epoch + "     ").substr(0, 5));
        line.replace(26, 9, std::string(9 - mean_anomaly.size(), ' ') + mean_anomaly);
        line.replace(48, 9, std::string(9 - node.size(), ' ') + node);
        return preamble + line + "\n";
    };
    struct Row {
        std::string epoch, mean_anomaly, node;
        std::optional<double> want_epoch, want_mean_anomaly, want_node;
    };
    const Row rows[] = {
        {"K118R", "123.45678", "98.76543", 2455800.5, 123.45678, 98.76543},
        {"K24AH", "0", "359.99999", 2460600.5, 0.0, 359.99999},  // 2024 Oct. 17
        {"J9611", "1", "2", 2450083.5, 1.0, 2.0},                // 1996 Jan. 1
        {"J969U", "1", "2", 2450356.5, 1.0, 2.0},                // 1996 Sept. 30
        {"K242T", "1", "2", 2460369.5, 1.0, 2.0},                // 2024 Feb. 29
        {"J0031", "1", "2", 2415079.5, 1.0, 2.0},                // 1900 Mar. 1, no leap day
        {"", "", "", std::nullopt, std::nullopt, std::nullopt},
        {"K24AH", "", "7.5", 2460600.5, std::nullopt, 7.5},
    };
    for (const Row& row : rows) {
        const std::vector<CatalogueBody> bodies =
            read_all(line_with(row.epoch, row.mean_anomaly, row.node));
        ASSERT_EQ(bodies.size(), 1u) << row.epoch;
        EXPECT_EQ(bodies[0].epoch, row.want_epoch) << row.epoch;
        EXPECT_EQ(bodies[0].mean_anomaly, row.want_mean_anomaly) << row.epoch;
        EXPECT_EQ(bodies[0].node, row.want_node) << row.epoch;
    }
    const std::string bad_epoch = "cat.txt:3: epoch (columns 21-25) is not a packed date (as K24AH, "
                                  "2024 Oct. 17): ";
    for (const std::string epoch : {"K232T", "K242U", "K24D1", "K2400", "k24AH", "K2XAH", "K24A"}) {
        EXPECT_EQ(error_for(line_with(epoch, "1", "2")), bad_epoch + '"' + epoch + '"');
    }
    EXPECT_EQ(error_for(line_with("K24AH", "12x.5", "2")),
              "cat.txt:3: mean anomaly (columns 27-35) is not a number: \"12x.5\"");
    EXPECT_EQ(error_for(line_with("K24AH", "1", "-")),
              "cat.txt:3: longitude of the ascending node (columns 49-57) is not a number: \"-\"");
}

TEST(CsvCatalogue, EpochMeanAnomalyAndNodeAreOptionalColumnsOfAnyCase) {
    const std::vector<CatalogueBody> bodies = read_all(
        "name,a,e,inc,argper,EPOCH,m,Node\n"
        "x,2.7,0.1,5,10,2460600.5,12.5,80\n"
        "y,2.7,0.1,5,10,,,\n");
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(bodies[0].epoch, 2460600.5);
    EXPECT_EQ(bodies[0].mean_anomaly, 12.5);
    EXPECT_EQ(bodies[0].node, 80.0);
    EXPECT_EQ(bodies[1].epoch, std::nullopt);
    EXPECT_EQ(bodies[1].mean_anomaly, std::nullopt);
    EXPECT_EQ(bodies[1].node, std::nullopt);
    const std::vector<CatalogueBody> without = read_all(csv_header + "x,2.7,0.1,5,10\n");
    ASSERT_EQ(without.size(), 1u);
    EXPECT_FALSE(without[0].epoch || without[0].mean_anomaly || without[0].node);
    EXPECT_EQ(error_for("name,a,e,inc,argper,node,NODE\nx,2.7,0.1,5,10,1,2\n"),
              "cat.txt:1: the CSV header has column \"node\" twice (columns 6 and 7)");
    EXPECT_EQ(error_for("name,a,e,inc,argper,M\nx,2.7,0.1,5,10,abc\n"),
              "cat.txt:2: M (column 6) is not a number: \"abc\"");
}

TEST(CsvCatalogue, ReadsQuotedFieldsAndIgnoresExtraColumns) {
    const std::string text =
        "id,\"argper\",inc,e,a,name,note\n"
        "1,72.4,10.6,0.08,2.77,\"Ceres, the first\",\"said \"\"hi\"\"\"\n"
        "2, 310.1 ,\"34.8\",0.23,2.77,  Pallas  ,\n"
        "3,149.9,7.1,0.09,2.36,\"Vesta \"\"4\"\"\" , \"\"\n"
        "4,1,2,0.5,3,\"\"\"quoted\"\", only\",x\r\n";
    const std::vector<CatalogueBody> bodies = read_all(text);
    ASSERT_EQ(bodies.size(), 4u);
    EXPECT_TRUE(same_body({"Ceres, the first", 2.77, 0.08, 10.6, 72.4, 2, BodyDomain::inside},
                          bodies[0]));
    EXPECT_TRUE(same_body({"Pallas", 2.77, 0.23, 34.8, 310.1, 3, BodyDomain::inside}, bodies[1]));
    EXPECT_EQ(bodies[2].name, "Vesta \"4\"");
    EXPECT_EQ(bodies[3].name, "\"quoted\", only");
    EXPECT_EQ(bodies[3].line, 5u);
}

TEST(CsvCatalogue, SyntheticRowsReadAsTheirTexts) {
    std::string text = testing::SyntheticCatalogue::csv_header;
    char row[256];
    for (std::uint64_t k = 1; k <= 500; ++k) {
        text.append(row, testing::write_synthetic_csv_row(k, row));
    }
    const std::vector<CatalogueBody> bodies = read_all(text);
    ASSERT_EQ(bodies.size(), 500u);
    for (std::uint64_t k = 1; k <= 500; ++k) {
        const OrbitFields fields = synthetic_fields(k);
        const std::string number = std::to_string(k);
        const CatalogueBody want{std::string("(").append(number).append(") Synthetic, ").append(number),
                                 std::strtod(fields.a.c_str(), nullptr),
                                 std::strtod(fields.e.c_str(), nullptr),
                                 std::strtod(fields.inc.c_str(), nullptr),
                                 std::strtod(fields.argper.c_str(), nullptr),
                                 k + 1,
                                 BodyDomain::inside};
        ASSERT_TRUE(same_body(want, bodies[k - 1])) << "row " << k;
    }
}

// --- Bodies outside the method's domain ----------------------------------

TEST(CatalogueDomain, BodiesOutsideAreReportedNotRejected) {
    struct Row {
        const char* elements;  // a,e,inc,argper
        BodyDomain domain;
    };
    const Row rows[] = {
        {"2.77,0.08,10.6,72.4", BodyDomain::inside},
        {"2.77,-0,10.6,72.4", BodyDomain::inside},
        {"2.77,0.9999999,10.6,72.4", BodyDomain::inside},
        {"2.77,1,10.6,72.4", BodyDomain::unbound},
        {"2.77,1.5,10.6,72.4", BodyDomain::unbound},
        {"2.77,-0.1,10.6,72.4", BodyDomain::negative_eccentricity},
        {"0,0.08,10.6,72.4", BodyDomain::axis_not_positive},
        {"-2.77,0.08,10.6,72.4", BodyDomain::axis_not_positive},
        {"1e-400,0.08,10.6,72.4", BodyDomain::axis_not_positive},
        {"1e100,0.08,10.6,72.4", BodyDomain::inside},
        {"1e308,0.08,10.6,72.4", BodyDomain::axis_too_large},
        {"1e400,0.08,10.6,72.4", BodyDomain::non_finite},
        {"2.77,inf,10.6,72.4", BodyDomain::non_finite},
        {"2.77,0.08,nan,72.4", BodyDomain::non_finite},
        {"-2.77,2,10.6,-inf", BodyDomain::non_finite},
        {"-2.77,2,10.6,72.4", BodyDomain::unbound},
    };
    std::string text = csv_header;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        text += "body " + std::to_string(i) + "," + rows[i].elements + "\n";
    }
    std::vector<std::string> outside;
    std::istringstream in(text);
    const CatalogueSummary summary = check_catalogue(
        in, "cat.csv", [&](const CatalogueBody& body) { outside.push_back(body.name); });
    const std::vector<CatalogueBody> bodies = read_all(text);
    ASSERT_EQ(bodies.size(), std::size(rows));
    std::vector<std::string> want_outside;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(bodies[i].domain, rows[i].domain) << rows[i].elements;
        if (rows[i].domain != BodyDomain::inside) {
            want_outside.push_back("body " + std::to_string(i));
        }
    }
    EXPECT_EQ(summary.format, CatalogueFormat::csv);
    EXPECT_EQ(summary.bodies, std::size(rows));
    EXPECT_EQ(summary.outside, want_outside.size());
    EXPECT_EQ(outside, want_outside);
}

TEST(CatalogueDomain, AnUnboundOrbitLineIsSkippedNotAnError) {
    const std::string text =
        orbit_line({"00001", "72.44742", "10.58595", "0.0785634", "2.7665466", "(1) Ceres"}) + "\n" +
        orbit_line({"K11A01B", "1.0", "2.0", "1.0000000", "3.0", ""}) + "\n";
    std::istringstream in(text);
    std::vector<std::string> outside;
    const CatalogueSummary summary = check_catalogue(
        in, "cat.dat", [&](const CatalogueBody& body) { outside.push_back(body.name); });
    EXPECT_EQ(summary.bodies, 2u);
    EXPECT_EQ(summary.outside, 1u);
    EXPECT_EQ(outside, std::vector<std::string>{"K11A01B"});
    EXPECT_EQ(describe(BodyDomain::unbound), "e >= 1");
}

// --- Errors: "FILE:LINE: what is wrong" ----------------------------------

TEST(CatalogueErrors, OrbitLinesNameTheFieldAndTheText) {
    const OrbitFields good{"00001", "72.44742", "10.58595", "0.0785634", "2.7665466", "(1) Ceres"};
    auto with = [&](auto change) {
        OrbitFields fields = good;
        change(fields);
        return orbit_line(fields);
    };
    const std::string preamble = "Orbits\n----------\n";
    const std::string ok = orbit_line(good) + "\n";
    struct Row {
        std::string text;
        std::string message;
    };
    const Row rows[] = {
        {preamble + with([](OrbitFields& f) { f.e = "0.07x5634"; }),
         "cat.txt:3: eccentricity (columns 71-79) is not a number: \"0.07x5634\""},
        {preamble + ok + "\n" + with([](OrbitFields& f) { f.a = ""; }),
         "cat.txt:5: semi-major axis (columns 93-103) is blank"},
        {preamble + with([](OrbitFields& f) { f.inc = "1,5"; }),
         "cat.txt:3: inclination (columns 60-68) is not a number: \"1,5\""},
        {preamble + with([](OrbitFields& f) { f.argper = "-"; }),
         "cat.txt:3: argument of perihelion (columns 38-46) is not a number: \"-\""},
        {preamble + with([](OrbitFields& f) { f.designation = ""; }),
         "cat.txt:3: designation (columns 1-7) is blank"},
        {preamble + ok + orbit_line(good).substr(0, 80) + "\r\n",
         "cat.txt:4: line too short for the orbit fields: 80 characters, they end at column 103"},
        {preamble + ok + orbit_line(good).substr(0, 102),
         "cat.txt:4: line too short for the orbit fields: 102 characters, they end at column 103"},
        {preamble + ok + "# a comment\n",
         "cat.txt:4: line too short for the orbit fields: 11 characters, they end at column 103"},
        // Without a preamble: the first line shows what was meant.
        {ok + with([](OrbitFields& f) { f.e = "0,1"; }),
         "cat.txt:2: eccentricity (columns 71-79) is not a number: \"0,1\""},
        {with([](OrbitFields& f) { f.e = "0,1"; }) + "\n" + ok,
         "cat.txt:1: eccentricity (columns 71-79) is not a number: \"0,1\""},
        {"\n" + orbit_line(good).substr(0, 90) + "\n" + ok,
         "cat.txt:2: line too short for the orbit fields: 90 characters, they end at column 103"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(error_for(row.text), row.message);
    }
}

TEST(CatalogueErrors, CsvNamesTheColumnAndTheText) {
    struct Row {
        std::string text;
        std::string message;
    };
    const Row rows[] = {
        {"name,a,e,inc\nCeres,2.77,0.08,10.6\n", "cat.txt:1: the CSV header has no column \"argper\""},
        {"# c\nname,a,e,inc,argper,a\n", "cat.txt:2: the CSV header has column \"a\" twice (columns 2 and 6)"},
        {csv_header + "Ceres,2.77,0.08,10.6\n",
         "cat.txt:2: argper (column 5) is missing: the row has 4 fields, the header 5"},
        {"name,a,e,inc,argper,H\nCeres,2.77,0.08,10.6,72.4\n",
         "cat.txt:2: H (column 6) is missing: the row has 5 fields, the header 6"},
        {"name,a,e,inc,argper," + std::string(1, '\0') + "H\nCeres,2.77,0.08,10.6,72.4\n",
         "cat.txt:2: ?H (column 6) is missing: the row has 5 fields, the header 6"},
        {csv_header + "Ceres,2.77,0.08,10.6,72.4,x,\"y\"\n",
         "cat.txt:2: the row has 7 fields, the header 5: field 6 is \"x\""},
        {csv_header + "Ceres,2.77,0.08,10.6,72.4,\"x\"\"\"\n",
         "cat.txt:2: the row has 6 fields, the header 5: field 6 is \"x\"\""},
        {csv_header + "\nCeres,2.77,abc,10.6,72.4\n", "cat.txt:3: e (column 3) is not a number: \"abc\""},
        {csv_header + "Ceres,2.77,0.08,10.6,\"\"\n", "cat.txt:2: argper (column 5) is blank"},
        {csv_header + "  ,2.77,0.08,10.6,72.4\n", "cat.txt:2: name (column 1) is blank"},
        {csv_header + "\"Ceres,2.77,0.08,10.6,72.4\r\n",
         "cat.txt:2: field 1 has no closing quote: \"\"Ceres,2.77,0.08,10.6,72.4\""},
        {csv_header + "\"Ceres\"x,2.77,0.08,10.6,72.4\n",
         "cat.txt:2: field 1 has text after its closing quote: \"\"Ceres\"x,2.77,0.08,10.6,72.4\""},
        {csv_header + "Ce\"res,2.77,0.08,10.6,72.4\n",
         "cat.txt:2: field 1 has a quote but does not start with one: \"Ce\"res\""},
        {csv_header + "Ceres,2.77,0.08,10.6," + std::string(50, '9') + "x\n",
         "cat.txt:2: argper (column 5) is not a number: \"" + std::string(40, '9') + "...\""},
        {csv_header + "Ceres,2.77,0.08,10.6,7\t2\n",
         "cat.txt:2: argper (column 5) is not a number: \"7?2\""},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(error_for(row.text), row.message);
    }
}

TEST(CatalogueErrors, FilesOfNoKnownFormat) {
    struct Row {
        std::string text;
        std::string message;
    };
    const std::string unknown =
        "unknown format: neither a CSV header naming name,a,e,inc,argper nor an orbit line, and "
        "no line of dashes ends a preamble";
    const Row rows[] = {
        {"", "cat.txt:1: no CSV header or orbit line before the end of the file"},
        {"\n  \n# only a comment\n", "cat.txt:3: no CSV header or orbit line before the end of the file"},
        {"hello world\nsecond line\n", "cat.txt:1: " + unknown},
        {"\n\nname;a;e;inc;argper\nCeres;2.77;0.08;10.6;72.4\n", "cat.txt:3: " + unknown},
        {"Orbits\n---------\n", "cat.txt:1: " + unknown},  // nine dashes do not end a preamble
        {"Orbits\n ----------\n", "cat.txt:1: " + unknown},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(error_for(row.text), row.message);
    }
}

TEST(CatalogueErrors, ErrorCarriesItsParts) {
    std::istringstream in(csv_header + "Ceres,2.77,x,10.6,72.4\n");
    CatalogueReader reader(in, "dir/bodies.csv");
    CatalogueBody body;
    try {
        reader.next(body);
        FAIL() << "no error";
    } catch (const CatalogueError& error) {
        EXPECT_STREQ(error.what(), "dir/bodies.csv:2: e (column 3) is not a number: \"x\"");
        EXPECT_EQ(error.file(), "dir/bodies.csv");
        EXPECT_EQ(error.line(), 2u);
        EXPECT_EQ(error.problem(), "e (column 3) is not a number: \"x\"");
    }
    EXPECT_FALSE(reader.next(body));
}

// A stream that gives its text and then fails, as a file does when the
// disk fails or the name is a directory.
class FailingBuffer : public std::streambuf {
public:
    explicit FailingBuffer(std::string text) : text_(std::move(text)) {
        setg(text_.data(), text_.data(), text_.data() + text_.size());
    }

protected:
    int_type underflow() override { throw std::ios_base::failure("disk error"); }

private:
    std::string text_;
};

TEST(CatalogueErrors, AFailedReadIsReportedAtTheFirstLineNotWhollyRead) {
    // The stream fails while the second block is read: the bodies of the
    // first block are given, then the error names the line the block cut.
    const std::string row = "Ceres,2.77,0.08,10.6,72.4\n";
    std::string text = csv_header;
    while (text.size() < LineSource::block_size + row.size()) {
        text += row;
    }
    const std::uint64_t whole_rows = (LineSource::block_size - csv_header.size()) / row.size();
    FailingBuffer buffer(text);
    std::istream in(&buffer);
    CatalogueReader reader(in, "cat.csv");
    CatalogueBody body;
    std::uint64_t bodies = 0;
    try {
        while (reader.next(body)) {
            ++bodies;
        }
        FAIL() << "no error";
    } catch (const CatalogueError& error) {
        EXPECT_EQ(error.what(), "cat.csv:" + std::to_string(whole_rows + 2) + ": read error");
    }
    EXPECT_EQ(bodies, whole_rows);
}

TEST(CatalogueErrors, LinesUpToTheLimitAreRead) {
    // An ignored column pads the row to the longest line allowed; the '\r'
    // of a CRLF line end does not count.
    const std::string start = "Ceres,2.77,0.08,10.6,72.4,";
    const std::string longest = start + std::string(LineSource::max_line_length - start.size(), 'x');
    const std::string header = "name,a,e,inc,argper,note\n";
    EXPECT_EQ(read_all(header + longest + "\r\n" + longest).size(), 2u);
    // The same with the '\r' as the last character of a block, so that the
    // reader holds the whole line but not its '\n'.
    const std::string wide_header =
        header.substr(0, header.size() - 1) +
        std::string(LineSource::block_size - header.size() - 1, 'x') + "\n";
    EXPECT_EQ(read_all(wide_header + longest + "\r\n").size(), 1u);
    EXPECT_EQ(error_for(header + longest + "x\n"),
              "cat.txt:2: line longer than 1048576 characters");
    EXPECT_EQ(error_for(header + "\n" + longest + "x"),
              "cat.txt:3: line longer than 1048576 characters");
}

}  // namespace
}  // namespace tbres::catalogue
