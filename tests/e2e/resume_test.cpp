// --resume end to end: a run cut short anywhere (killed, or its file cut at
// any byte) and continued leaves the bytes of a run that was never
// stopped; a file that is not the run's own is refused and left as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "csv_text.hpp"
#include "tool_run.hpp"

namespace tbres::e2e {
namespace {

struct Resumable {
    const char* name;
    std::vector<std::string> args;  // without --output
    int bodies;                     // catalogue.csv's bodies, 0 for none
    int kill_after_rows;            // rows in the file when the run is killed
};

void PrintTo(const Resumable& c, std::ostream* os) { *os << c.name; }

class Resume : public testing::TestWithParam<Resumable> {
protected:
    void SetUp() override {
        if (GetParam().bodies > 0) {
            write_file(dir.path() / "catalogue.csv", spread_catalogue(GetParam().bodies));
        }
    }

    // The output of a run that was never stopped.
    std::string uninterrupted() {
        const RunResult run = run_batch(dir, with(GetParam().args, {"--output", "whole.csv"}));
        EXPECT_EQ(run.exit_status, 0) << run.err;
        return read_file(dir.path() / "whole.csv");
    }

    RunResult resume(const std::vector<std::string>& more = {}) {
        return run_batch(dir, with(with(GetParam().args, {"--output", "out.csv", "--resume"}), more));
    }

    const WorkDir dir;
};

// Killed midway with SIGKILL, which no handler sees, and run again.
TEST_P(Resume, AfterAKillGivesTheBytesOfAWholeRun) {
    const std::string whole = uninterrupted();
    const std::size_t header_lines = parse_csv(whole).comments.size() + 1;
    const std::size_t rows = parse_csv(whole).rows.size();
    ASSERT_GE(rows, 20U);
    RunOptions options;
    options.args = with(GetParam().args, {"--output", "out.csv", "--threads", "1"});
    options.signal = SIGKILL;
    options.signal_lines_file = "out.csv";
    options.signal_after_lines = static_cast<int>(header_lines) + GetParam().kill_after_rows;
    const RunResult killed = run_tool(dir, options);
    ASSERT_EQ(killed.signal, SIGKILL) << "the run ended before it was killed";
    const std::string left = read_file(dir.path() / "out.csv");
    EXPECT_LT(left.size(), whole.size());
    const RunResult resumed = resume();
    EXPECT_EQ(resumed.exit_status, 0) << resumed.err;
    EXPECT_EQ(resumed.err, "");
    EXPECT_EQ(read_file(dir.path() / "out.csv"), whole);
}

// The file cut at a byte: after its header, within a row, at a row's end
// (for bodies also between two rows of one body), and not cut at all.
TEST_P(Resume, FromAnyCutGivesTheBytesOfAWholeRun) {
    const std::string whole = uninterrupted();
    const CsvText csv = parse_csv(whole);
    std::size_t header = 0;
    for (std::size_t i = 0; i < csv.comments.size() + 1; ++i) {
        header = whole.find('\n', header) + 1;
    }
    std::vector<std::size_t> cuts = {header, header + 7, whole.size()};
    std::size_t end = header;
    for (std::size_t row = 0; row + 1 < csv.rows.size() && row < 12; ++row) {
        end += csv.lines[row].size() + 1;
        if (row == 3 || csv.rows[row][0] == csv.rows[row + 1][0]) {
            cuts.push_back(end);
            cuts.push_back(end + csv.lines[row + 1].size() / 2);
        }
    }
    for (const std::size_t cut : cuts) {
        write_file(dir.path() / "out.csv", whole.substr(0, cut));
        const RunResult resumed = resume();
        EXPECT_EQ(resumed.exit_status, 0) << resumed.err;
        EXPECT_EQ(read_file(dir.path() / "out.csv"), whole) << "cut at byte " << cut;
    }
}

// No file, or an empty one (a run ended before its header was written).
TEST_P(Resume, WithoutAFileOrWithAnEmptyOneStartsOne) {
    const std::string whole = uninterrupted();
    for (const bool empty_file : {false, true}) {
        std::filesystem::remove(dir.path() / "out.csv");
        if (empty_file) {
            write_file(dir.path() / "out.csv", "");
        }
        const RunResult resumed = resume();
        EXPECT_EQ(resumed.exit_status, 0) << resumed.err;
        EXPECT_EQ(read_file(dir.path() / "out.csv"), whole) << "empty file: " << empty_file;
    }
}

// A file that is not what its run left: a row cut short in the middle of
// the file, rows added after its end, its last row cut and given a line end
// (within a field and just before a comma), or its last row replaced by a
// copy of the row before it. Each is refused, the file left as it
// was.
TEST_P(Resume, RefusesAFileChangedAfterItsRun) {
    const std::string whole = uninterrupted();
    const CsvText csv = parse_csv(whole);
    const std::string& last = csv.lines.back();
    const std::size_t last_start = whole.size() - last.size() - 1;
    const std::size_t field_end = whole.find(',', last_start + last.size() / 2);
    std::string third_row_cut = whole;
    const std::size_t third = whole.find(csv.lines[2]);
    third_row_cut.erase(third + csv.lines[2].size() / 2, csv.lines[2].size() / 2);
    const std::string spoilt[] = {
        third_row_cut,
        whole + csv.lines[csv.lines.size() - 2] + "\n" + last + "\n",
        whole.substr(0, last_start + last.size() / 2) + "\n",
        whole.substr(0, field_end) + "\n",
        whole.substr(0, last_start) + csv.lines[csv.lines.size() - 2] + "\n",
    };
    for (const std::string& file : spoilt) {
        write_file(dir.path() / "out.csv", file);
        const RunResult resumed = resume();
        EXPECT_EQ(resumed.exit_status, 2) << file.substr(file.size() - 200);
        EXPECT_NE(resumed.err.find(": --resume: 'out.csv' "), std::string::npos) << resumed.err;
        EXPECT_EQ(std::count(resumed.err.begin(), resumed.err.end(), '\n'), 1) << resumed.err;
        EXPECT_EQ(read_file(dir.path() / "out.csv"), file);
    }
}

const std::vector<std::string> survey_args = {"survey", "--max-p", "12",       "--max-q", "4",
                                              "--pair", "5,6",     "--a-range", "2.0,4.0", "--e",
                                              "0.1",    "--inc",   "5",        "--argper", "60"};

INSTANTIATE_TEST_SUITE_P(
    Commands, Resume,
    testing::Values(
        Resumable{"Survey", survey_args, 0, 2},
        // Its rows come at the end: killed with the header alone.
        Resumable{"SurveyTop", with(survey_args, {"--top", "30"}), 0, 0},
        Resumable{"Bodies",
                  {"bodies", "catalogue.csv", "--window", "0.02", "--max-p", "12", "--max-q", "4",
                   "--planets", "5-6", "--top", "3"},
                  30, 2},
        Resumable{"Map",
                  {"map", "--e", "0:0.3:0.02", "--inc", "0:10:5", "--argper", "30", "--pair",
                   "5,6", "--k", "1,-2,-1"},
                  0, 2}),
    [](const auto& info) { return std::string(info.param.name); });

struct Refusal {
    const char* name;
    std::string file;                // what out.csv holds; "whole" for the run's own file
    std::vector<std::string> args;   // the continued run's, --output out.csv added
    std::string message;             // after "tbres survey: --resume" or the like
};

void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class ResumeRefused : public testing::TestWithParam<Refusal> {};

// A small survey of two rows.
const std::vector<std::string> small_survey = {
    "survey", "--max-p", "8",   "--max-q", "4",   "--pair",   "5,6", "--a-range",
    "2.8,3.0", "--e",    "0.1", "--inc",   "5",   "--argper", "60"};

// The file as tbres wrote it before rows named their resonance and planets:
// every line after the '# ' lines without its fields 8 to 10 (label,
// p1_name, p2_name).
std::string without_named_columns(const std::string& whole) {
    std::istringstream lines(whole);
    std::string file;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("# ", 0) != 0) {
            std::size_t start = 0;
            for (int field = 0; field < 7; ++field) {
                start = line.find(',', start) + 1;
            }
            const std::size_t end = line.find(',', line.find(',', line.find(',', start) + 1) + 1);
            line.erase(start - 1, end - start + 1);
        }
        file += line + "\n";
    }
    return file;
}

// The run's own file is made by a first run; each case then spoils it or
// asks another run to continue it.
TEST_P(ResumeRefused, LeavesTheFileAsItWas) {
    const WorkDir dir;
    const RunResult first = run_batch(dir, with(small_survey, {"--output", "out.csv"}));
    ASSERT_EQ(first.exit_status, 0);
    const std::string whole = read_file(dir.path() / "out.csv");
    std::string file = GetParam().file;
    if (file == "whole") {
        file = whole;
    } else if (file == "torn") {
        file = whole.substr(0, 60);
    } else if (file == "old version") {
        file = "# tbres 0.1.0" + whole.substr(whole.find('\n'));
    } else if (file == "without the names") {
        file = without_named_columns(whole);
    } else if (file == "crlf") {
        file.clear();
        for (const char c : whole) {
            file += c == '\n' ? std::string("\r\n") : std::string(1, c);
        }
    }
    write_file(dir.path() / "out.csv", file);
    const RunResult run = run_batch(dir, with(GetParam().args, {"--output", "out.csv"}));
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.err, GetParam().message + "\n");
    EXPECT_EQ(read_file(dir.path() / "out.csv"), file);
}

const std::vector<std::string> resume_survey = with(small_survey, {"--resume"});

INSTANTIATE_TEST_SUITE_P(
    Resume, ResumeRefused,
    testing::Values(
        Refusal{"AnotherCommandsFile", "whole",
                {"map", "--e", "0.1", "--inc", "5", "--argper", "60", "--pair", "5,6", "--k",
                 "1,-2,-1", "--resume"},
                "tbres map: --resume: 'out.csv' holds the rows of tbres survey, not of tbres map"},
        Refusal{"AnotherParameter", "whole",
                with({"survey", "--max-p", "8", "--max-q", "4", "--pair", "5,6", "--a-range",
                      "2.8,3.0", "--e", "0.2", "--inc", "5", "--argper", "60"},
                     {"--resume"}),
                "tbres survey: --resume: 'out.csv' was made with e 0.1; this run has 0.2"},
        Refusal{"AnotherVersion", "old version", resume_survey,
                "tbres survey: --resume: 'out.csv' was written by tbres 0.1.0; this is tbres "
                "0.2.0"},
        Refusal{"WrittenBeforeTheNames", "without the names", resume_survey,
                "tbres survey: --resume: 'out.csv' was written before the columns label, "
                "p1_name and p2_name: continue it with the tbres that began it, or start it "
                "again"},
        // Its message names the line ends rather than quote a line with a
        // carriage return in it.
        Refusal{"CarriageReturns", "crlf", resume_survey,
                "tbres survey: --resume: 'out.csv' has CR LF line ends where tbres writes LF "
                "alone (the file was converted after its run): convert them back, e.g. with "
                "dos2unix, to continue"},
        Refusal{"TornHeader", "torn", resume_survey,
                "tbres survey: --resume: 'out.csv' has a torn header: it ends within its first "
                "lines; remove it to start again"},
        Refusal{"NotOurs", "a,b\n1,2\n", resume_survey,
                "tbres survey: --resume: 'out.csv' is not a csv file of tbres: its first line is "
                "not '# tbres VERSION'"},
        Refusal{"WithForce", "whole", with(resume_survey, {"--force"}),
                "tbres survey: --resume and --force exclude each other: --resume keeps the file"},
        Refusal{"Json", "whole", with(resume_survey, {"--format", "json"}),
                "tbres survey: --format: 'json' is not allowed: csv with --resume: only a csv "
                "file can be continued"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Resume, NeedsAnOutputFile) {
    const WorkDir dir;
    const RunResult run = run_batch(dir, resume_survey);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.err, "tbres survey: --resume needs --output: the file of the run to continue\n");
    EXPECT_EQ(run.out, "");
}

// A device reads for ever (/dev/zero) and cannot be cut back: refused
// before it is read.
TEST(Resume, NeedsARegularFile) {
    const WorkDir dir;
    const RunResult run = run_batch(dir, with(resume_survey, {"--output", "/dev/zero"}));
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.err, "tbres survey: --resume: '/dev/zero' is not a regular file: only a file "
                       "can be continued\n");
}

// A changed catalogue is another run, even under the same name.
TEST(Resume, RefusesAChangedCatalogue) {
    const WorkDir dir;
    const std::vector<std::string> args = {"bodies", "c.csv",  "--window", "0.02",  "--max-p",
                                           "8",      "--max-q", "4",       "--pair", "5,6",
                                           "--output", "out.csv"};
    write_file(dir.path() / "c.csv", spread_catalogue(8));
    ASSERT_EQ(run_batch(dir, args).exit_status, 0);
    const std::string file = read_file(dir.path() / "out.csv");
    write_file(dir.path() / "c.csv", spread_catalogue(9));
    const RunResult run = run_batch(dir, with(args, {"--resume"}));
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.err.rfind("tbres bodies: --resume: 'out.csv' was made with catalogue_bytes ", 0),
              0U)
        << run.err;
    EXPECT_EQ(read_file(dir.path() / "out.csv"), file);
}

}  // namespace
}  // namespace tbres::e2e
