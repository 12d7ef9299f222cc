#include "cli/row_writer.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>
#include <string>

#include "frontend/result_columns.hpp"

namespace tbres::cli {
namespace {

using frontend::ResultRow;
using frontend::RunDescription;

const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

// A row whose numbers are not all finite, as a far-out input may give.
ResultRow unruly_row() {
    ResultRow row{7, StrengthInput{Resonance{5, 6, 1, -2, -1, 2.9}, 2.9, Orbit{0.3, 35.0, 127.0}},
                  Strength{}, StrengthAssessment{}, std::nullopt};
    row.strength.rho.assign(sigma_samples, nan);
    row.strength.rho[3] = inf;
    row.strength.rho[4] = -inf;
    row.strength.mean = nan;
    row.strength.drho = inf;
    // Samples that are not finite are never an extreme.
    row.assessment = StrengthAssessment{find_extremes(row.strength.rho), {0.5, inf}, false};
    return row;
}

RunDescription run_description() {
    RunDescription run;
    run.command = "tbres strength --pair 5,6 --k 1,-2,-1 --e 0.3 --inc 35 --argper 127";
    run.parameters["pair"] = {5, 6};
    run.parameters["note"] = "quote \" and backslash \\ and line\nend";
    return run;
}

std::string whole_output(Format format, const std::vector<ResultRow>& rows) {
    const auto columns =
        frontend::result_columns({}, frontend::RowChoice{frontend::SortOrder::search, {}, true},
                                 PlanetTable());
    const auto writer = make_row_writer(format, frontend::heads_of(columns));
    std::string text = writer->begin(run_description(), PlanetTable());
    for (const ResultRow& row : rows) {
        text += writer->row(frontend::cells_of(columns, row));
    }
    return text + writer->end();
}

// Valid JSON whatever was computed: non-finite numbers become null.
TEST(RowWriter, JsonIsValidWithNonFiniteNumbers) {
    for (const std::size_t count : {0U, 1U, 3U}) {
        const std::string text = whole_output(Format::json, std::vector(count, unruly_row()));
        ASSERT_TRUE(nlohmann::json::accept(text)) << text;
        const nlohmann::json json = nlohmann::json::parse(text);
        EXPECT_EQ(json["parameters"]["note"], "quote \" and backslash \\ and line\nend");
        ASSERT_EQ(json["resonances"].size(), count);
        if (count > 0) {
            const nlohmann::json& row = json["resonances"][0];
            EXPECT_TRUE(row["drho"].is_null());
            EXPECT_TRUE(row["rho_mean"].is_null());
            EXPECT_TRUE(row["sigma_min"].is_null());
            EXPECT_TRUE(row["sigma_max"].is_null());
            EXPECT_TRUE(row["moid2"].is_null());
            EXPECT_EQ(row["reliable"], false);
            EXPECT_EQ(row["minima"], nlohmann::json::array());
            EXPECT_TRUE(row["rho"][3].is_null());
            EXPECT_EQ(row["n"], 7);
        }
    }
}

TEST(RowWriter, CsvWritesNonFiniteNumbersAsText) {
    const std::string text = whole_output(Format::csv, {unruly_row()});
    const std::string header_start = "n,a,k0,k1,p1,k2,p2,label,p1_name,p2_name,p,q,e,inc,argper,"
                                     "drho,rho_mean,sigma_min,sigma_max,minima_count,moid1,moid2,"
                                     "reliable,rho_0,rho_10,rho_20,rho_30,rho_40,";
    EXPECT_NE(text.find("\n" + header_start), std::string::npos);
    EXPECT_NE(text.find("\n7,2.9,1,-2,5,-1,6,2J+1S-1,Jupiter,Saturn,4,2,0.3,35,127,inf,nan,nan,nan,0,0.5,inf,false,nan,nan,nan,inf,-inf,"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.rfind("# tbres 0.2.0\n# command: tbres strength", 0), 0U);
}

}  // namespace
}  // namespace tbres::cli
