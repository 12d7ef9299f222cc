// Whole surveys end to end: the worked example against the published record
// lines and the plain transcription of the method, results files shared by
// runs, and surveys cut short.
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "expected_text.hpp"
#include "reference/plain_fuerza3.hpp"
#include "core/resonance_search.hpp"
#include "core/strength.hpp"
#include "tool_run.hpp"

namespace tbres::e2e {
namespace {

struct Coefficients {
    int p1, p2, k0, k1, k2;
};

// The location and strength of a resonance by the plain formulas, for the
// worked example's particle (e = 0.3, i = 35 degrees, argper = 127 degrees).
struct Expected {
    double a;
    double drho;
};

Expected expected_for(const Coefficients& c) {
    const PlanetTable planets;
    const double a = *nominal_location(planets, {c.p1, c.p2}, c.k0, c.k1, c.k2);
    const StrengthInput input{Resonance{c.p1, c.p2, c.k0, c.k1, c.k2, a}, a, {0.3, 35.0, 127.0}};
    return {a, plain_fuerza3(planets, strength_args(input)).drho};
}

std::string progress_line(int m, int count, const Coefficients& c) {
    const Expected expected = expected_for(c);
    char line[128];
    std::snprintf(line, sizeof line, "%6d%6d%12.5f%4d%8d%2d%8d%2d%25.20f\n", m, count, expected.a,
                  c.k0, c.k1, c.p1, c.k2, c.p2, expected.drho);
    return line;
}

const Coefficients first{5, 6, 1, -2, -1};
const Coefficients second{5, 6, 2, -5, 1};

const std::string first_record =
    "         1     2.89936   1    -2 5    -1 6     4     2   0.300  35.0 127.0    0.1339E-02\n";
const std::string second_record =
    "         2     2.98619   2    -5 5     1 6     8     2   0.300  35.0 127.0    0.5326E-03\n";

TEST(Survey, WorkedExampleGivesThePublishedRecordsAndTheMethodsNumbers) {
    const WorkDir dir;
    const RunResult run = run_tool(dir, worked_answers);
    EXPECT_EQ(run.out, dialogue_text() + count_line(2) + progress_line(1, 2, first) +
                           progress_line(2, 2, second));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(dir.read_results(), header_line() + first_record + second_record);
}

TEST(Survey, SharedResultsFileHoldsEachRunsBlock) {
    const WorkDir dir;
    EXPECT_EQ(run_tool(dir, worked_answers).exit_status, 0);
    EXPECT_EQ(run_tool(dir, "8\n4\n5,6\n3.0,3.0\n0.3,35,127\n").exit_status, 0);
    EXPECT_EQ(run_tool(dir, worked_answers).exit_status, 0);
    const std::string block = header_line() + first_record + second_record;
    EXPECT_EQ(dir.read_results(), block + header_line() + block);
}

// A file that reaches its size limit part way through the second record:
// the partial record is taken back and the run ends with the report.
TEST(Survey, RecordThatCannotBeWrittenWholeIsTakenBack) {
    const WorkDir dir;
    RunOptions options;
    options.input = worked_answers;
    options.file_size_limit = static_cast<long>(header_line().size() + first_record.size() + 40);
    const RunResult run = run_tool(dir, options);
    EXPECT_EQ(run.out, dialogue_text() + count_line(2) + progress_line(1, 2, first));
    EXPECT_EQ(run.err,
              "write: File too large\n"
              "apparent state: unit 1 named tbrstrength.dat\n"
              "last format: (I10,F12.5,I4,I6,I2,I6,I2,2I6,F8.3,2F6.1,E14.4)\n"
              "lately writing sequential formatted external IO\n");
    EXPECT_EQ(run.signal, SIGABRT);
    EXPECT_EQ(dir.read_results(), header_line() + first_record);
}

// Every line of a results file is a whole header or record, and the records
// after a header are numbered 1, 2, ... without a gap.
void expect_whole_records(const std::string& results) {
    std::istringstream lines(results);
    std::string line;
    int expected_number = 0;
    while (std::getline(lines, line)) {
        ASSERT_EQ(line.size(), 88U) << line;
        if (line + "\n" == header_line()) {
            expected_number = 1;
            continue;
        }
        EXPECT_EQ(std::stoi(line.substr(0, 10)), expected_number) << line;
        ++expected_number;
    }
    EXPECT_EQ(results.back(), '\n');
}

struct CutShort {
    const char* name;
    int signal;
    std::string message;
};

class SurveyCutShort : public testing::TestWithParam<CutShort> {};

// Jupiter and Saturn over the main belt with high orders: many resonances,
// each taking a while, so that the signal lands in the middle.
TEST_P(SurveyCutShort, LeavesTheHeaderAndWholeRecords) {
    const WorkDir dir;
    RunOptions options;
    options.input = "30\n30\n5,6\n2.0,4.0\n0.3,35,127\n";
    options.signal = GetParam().signal;
    options.signal_after_lines = 3;
    const RunResult run = run_tool(dir, options);
    EXPECT_EQ(run.err, GetParam().message);
    EXPECT_EQ(run.exit_status, 1);
    const std::string results = dir.read_results();
    EXPECT_EQ(results.rfind(header_line(), 0), 0U);
    expect_whole_records(results);
}

INSTANTIATE_TEST_SUITE_P(Signals, SurveyCutShort,
                         testing::Values(CutShort{"Interrupt", SIGINT, "Interrupt\n"},
                                         CutShort{"Termination", SIGTERM, "Killed\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

// All planets with max p 24 over 0.01 to 1000 au give 113 326 candidates:
// the list is full after 100 000. The first further candidate shows the
// message and waits for an answer; the rest are dropped without a pause,
// and one line says how many were dropped in all.
const std::string overflowing_answers = "24\n24\n1,8\n0.01,1000\n0.3,35,127\n";
const std::string overflow_message = " ERROR: TOO MUCH RESONANCES\n";

TEST(Survey, FullResonanceListPausesOnceAndEndsWithoutAnAnswer) {
    const WorkDir dir;
    const RunResult run = run_tool(dir, overflowing_answers);
    EXPECT_EQ(run.out, dialogue_text() + overflow_message);
    EXPECT_EQ(run.err,
              "list in: end of file\n"
              "apparent state: unit 5 (unnamed)\n"
              "last format: list io\n"
              "lately reading sequential formatted external IO\n");
    EXPECT_EQ(run.signal, SIGABRT);
    EXPECT_FALSE(std::filesystem::exists(dir.results()));
}

TEST(Survey, FullResonanceListSaysHowManyWereDroppedAndGoesOn) {
    const PlanetTable planets;
    const SearchBounds bounds{24.0, 24.0, pairs_in_range(1, 8, PlanetTable()), 0.01, 1000.0};
    const SearchResult kept = search_resonances(bounds, planets, 100000);
    ASSERT_EQ(kept.dropped, 13326);

    const WorkDir dir;
    RunOptions options;
    options.input = overflowing_answers + "1\n2\n3\n";
    options.signal = SIGTERM;
    options.signal_after_output = " CALCULATING";
    const RunResult run = run_tool(dir, options);
    EXPECT_EQ(run.out.substr(0, run.out.find('\n', run.out.find(" CALCULATING")) + 1),
              dialogue_text() + overflow_message + " ERROR:  13326 RESONANCES DROPPED\n" +
                  count_line(static_cast<int>(kept.resonances.size())));
    EXPECT_EQ(run.err, "Killed\n");
    EXPECT_EQ(run.exit_status, 1);
}

}  // namespace
}  // namespace tbres::e2e
