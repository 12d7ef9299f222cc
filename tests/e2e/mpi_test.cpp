// tbres-mpi under mpirun: the same bytes as tbres for any number of ranks and
// threads; a usage error said once; a rank that dies ends the job with whole
// rows, which a continued run completes.
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

#include "csv_text.hpp"
#include "tool_run.hpp"

namespace tbres::e2e {
namespace {

const std::string mpi_tool = TBRES_MPI_EXECUTABLE;
const std::string mpiexec = TBRES_MPIEXEC;

#define SKIP_WITHOUT_MPI()                                                                   \
    if (mpi_tool.empty()) {                                                                 \
        GTEST_SKIP() << "tbres-mpi is not built: CMake found no MPI (scripts/install-deps " \
                        "installs Debian's OpenMPI)";                                         \
    }

// mpirun with N ranks of tbres-mpi. More ranks than processors are allowed
// (the test machine may have two); root must say it means to run as root.
RunOptions mpirun(int ranks, const std::vector<std::string>& args) {
    RunOptions options;
#ifdef TBRES_SANITIZED_BUILD
    // The MPI library keeps blocks to the end that LeakSanitizer would
    // report; the other checks stay on. The ranks inherit the setting.
    options.environment = {"ASAN_OPTIONS=detect_leaks=0"};
#endif
    options.program = mpiexec;
    options.args = {"--oversubscribe"};
    if (::geteuid() == 0) {
        options.args.push_back("--allow-run-as-root");
    }
    options.args = with(options.args, {"-np", std::to_string(ranks), mpi_tool});
    options.args = with(options.args, args);
    return options;
}

struct Parallel {
    const char* name;
    int ranks;
    std::vector<std::string> args;
};

void PrintTo(const Parallel& run, std::ostream* os) { *os << run.name; }

class SameBytesAsOneProcess : public ::testing::TestWithParam<Parallel> {};

TEST_P(SameBytesAsOneProcess, OnStandardOutput) {
    SKIP_WITHOUT_MPI();
    const WorkDir dir;
    write_file(dir.path() / "catalogue.csv", spread_catalogue(40));
    const RunResult one = run_batch(dir, GetParam().args);
    ASSERT_EQ(one.exit_status, 0) << one.err;
    ASSERT_GT(one.out.size(), 2000U) << "a run with rows to hand out";
    const RunResult cluster = run_tool(dir, mpirun(GetParam().ranks, GetParam().args));
    EXPECT_EQ(cluster.exit_status, 0) << cluster.err;
    EXPECT_EQ(cluster.out, one.out);
}

const std::vector<std::string> survey = {"survey", "--max-p", "10",       "--max-q", "3",
                                         "--pair", "5,6",     "--a-range", "2.0,4.0", "--e",
                                         "0.1",    "--inc",   "5",        "--argper", "60"};
const std::vector<std::string> bodies = {"bodies",  "catalogue.csv", "--window", "0.02",
                                         "--max-p", "12",            "--max-q",  "4",
                                         "--planets", "5-6"};
const std::vector<std::string> map = {"map",    "--e",     "0:0.3:0.05", "--inc",   "0:20:10",
                                      "--argper", "30",    "--max-p",   "8",        "--max-q",
                                      "4",      "--pair",  "5,6",       "--a-range", "2.8,3.0"};

// Every rank computes in the system of the command line, not its default.
const std::vector<std::string> galilean = {
    "survey",  "--system", "jupiter",   "--add-planet", "Outer,0.02,1e-9", "--max-p", "10",
    "--max-q", "3",        "--planets", "2-5",          "--a-range",       "0.0025,0.013",
    "--e",     "0.0041",   "--inc",     "0.036",        "--argper",        "84.129"};
// A verification's grid of 88 particles: with one thread a rank, parts of
// 32 particles, more parts than ranks.
const std::vector<std::string> verify = {
    "verify", "--pair", "5,6", "--k", "1,-2,-1", "--e", "0.1", "--inc", "5", "--argper", "0",
    "--years", "2000", "--a-points", "11", "--sigma-points", "8", "--a-span", "0.01"};
// A two-body verification on its own plan (the span from the 1:1's forecast,
// the first grid integrated before anything is written, in case it widens)
// and with its islands in the summary: 72 particles over 800 years.
const std::vector<std::string> verify_two_body = {
    "verify", "--pair", "5", "--k", "1:1", "--e", "0.05", "--inc", "5", "--argper", "0",
    "--years", "800", "--a-points", "9", "--sigma-points", "8", "--threads", "1"};
// Real asteroids with their epochs, integrated as bodies --verify does.
const std::vector<std::string> bodies_verify = {
    "bodies", std::string(TBRES_CATALOGUE_FIXTURES) + "/numbered_asteroids.dat", "--window", "0.02",
    "--max-p", "6", "--max-q", "3", "--pair", "5,6", "--verify", "--years", "2000"};
const std::vector<std::string> nbody = {"--verify", "--years", "2000", "--a-points", "5",
                                        "--sigma-points", "2"};

INSTANTIATE_TEST_SUITE_P(
    Mpi, SameBytesAsOneProcess,
    ::testing::Values(Parallel{"SurveyThreeRanks", 3, survey},
                      Parallel{"SurveyThreeRanksOneThread", 3, with(survey, {"--threads", "1"})},
                      Parallel{"SurveyTwoRanksSortedJson", 2,
                               with(survey, {"--threads", "3", "--top", "9", "--format", "json"})},
                      Parallel{"SurveyOneRank", 1, with(survey, {"--rho"})},
                      Parallel{"SurveyThreeRanksOtherGridConverging", 3,
                               with(survey, {"--rho", "--sigma-step", "7.5", "--samples", "60",
                                             "--convergence"})},
                      Parallel{"SurveyBothKindsThreeRanksSorted", 3,
                               with(survey, {"--kind", "all", "--sort", "strength"})},
                      Parallel{"BodiesThreeRanks", 3, bodies},
                      Parallel{"BodiesTwoBodyTwoRanks", 2, with(bodies, {"--kind", "two-body"})},
                      Parallel{"BodiesThreeRanksTop", 3, with(bodies, {"--top", "1", "--threads", "2"})},
                      Parallel{"MapThreeRanks", 3, map},
                      Parallel{"GalileanSurveyThreeRanks", 3, galilean},
                      Parallel{"VerifyThreeRanks", 3, with(verify, {"--threads", "1"})},
                      Parallel{"VerifyTwoRanksJson", 2, with(verify, {"--format", "json"})},
                      Parallel{"VerifyTwoBodyOneRank", 1, verify_two_body},
                      Parallel{"VerifyTwoBodyThreeRanks", 3, verify_two_body},
                      Parallel{"SurveyVerifyTwoRanks", 2,
                               with(with(survey, {"--top", "6", "--threads", "1"}), nbody)},
                      Parallel{"BodiesVerifyThreeRanks", 3, with(bodies_verify, {"--threads", "2"})}),
    [](const auto& info) { return std::string(info.param.name); });

// The angles of the bodies judged on three ranks are the bytes of one
// process's, compressed alike.
TEST(Mpi, BodiesAnglesAreTheBytesOfOneProcess) {
    SKIP_WITHOUT_MPI();
    const WorkDir dir;
    const RunResult one =
        run_batch(dir, with(bodies_verify, {"--angles", "one.csv.gz", "--output", "one.csv"}));
    ASSERT_EQ(one.exit_status, 0) << one.err;
    const RunResult cluster = run_tool(
        dir, mpirun(3, with(bodies_verify, {"--threads", "1", "--angles", "three.csv.gz",
                                            "--output", "three.csv"})));
    ASSERT_EQ(cluster.exit_status, 0) << cluster.err;
    const std::string angles = read_file(dir.path() / "one.csv.gz");
    EXPECT_GT(angles.size(), 1000U);
    EXPECT_EQ(read_file(dir.path() / "three.csv.gz"), angles);
}

TEST(Mpi, UsageErrorIsSaidOnceWithItsStatus) {
    SKIP_WITHOUT_MPI();
    const std::vector<std::string> strength = {"strength", "--pair", "5,6", "--e", "0.3",
                                               "--inc",    "35",     "--argper", "127"};
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"survey", "--max-p", "12"}, "tbres-mpi survey: --max-q is required"},
        {with(strength, {"--k", "1,1,-2000000000", "--output", "out.csv"}),
         "tbres-mpi strength: --k: '1,1,-2000000000' is not allowed: three whole numbers"},
        {with(strength, {"--k", "1,-2,-1", "--a", "1e308", "--output", "out.csv"}),
         "tbres-mpi strength: --a: '1e308' is not allowed: a semi-major axis above 0 au and at "
         "most 1e100 au"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const WorkDir dir;
        const RunResult run = run_tool(dir, mpirun(3, c.args));
        EXPECT_EQ(run.exit_status, 2);
        const std::size_t at = run.err.find(c.message);
        ASSERT_NE(at, std::string::npos) << run.err;
        EXPECT_EQ(run.err.find(c.message, at + 1), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.csv"));
    }
}

// The descendants of a process, children first.
std::vector<pid_t> descendants(pid_t pid) {
    std::vector<pid_t> found;
    std::error_code ignored;
    for (const auto& task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ignored)) {
        std::ifstream children(task.path() / "children");
        for (pid_t child = 0; children >> child;) {
            found.push_back(child);
            for (const pid_t below : descendants(child)) {
                found.push_back(below);
            }
        }
    }
    return found;
}

// The process of the job whose environment names it rank `rank`.
pid_t rank_process(pid_t launcher, int rank) {
    for (const pid_t pid : descendants(launcher)) {
        std::ifstream in("/proc/" + std::to_string(pid) + "/environ", std::ios::binary);
        const std::string environment{std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>()};
        for (const char* name : {"OMPI_COMM_WORLD_RANK=", "PMI_RANK="}) {
            if (environment.find(std::string(1, '\0') + name + std::to_string(rank) + '\0') !=
                std::string::npos) {
                return pid;
            }
        }
    }
    return 0;
}

// A computing rank killed midway: the job ends with a failure and the file
// holds whole rows only, which a continued run completes. The survey is long
// enough (57 strengths on three threads in all) to be killed well before
// its end.
TEST(Mpi, DeadRankEndsTheJobWithWholeRows) {
    SKIP_WITHOUT_MPI();
    const WorkDir dir;
    std::vector<std::string> long_survey = survey;
    long_survey[2] = "12";
    long_survey[4] = "4";
    const RunResult whole = run_batch(dir, with(long_survey, {"--output", "whole.csv"}));
    ASSERT_EQ(whole.exit_status, 0);
    const std::string expected = read_file(dir.path() / "whole.csv");
    RunOptions options = mpirun(3, with(long_survey, {"--output", "out.csv", "--threads", "1"}));
    options.signal = SIGKILL;
    options.signal_lines_file = "out.csv";
    options.signal_after_lines = static_cast<int>(parse_csv(expected).comments.size()) + 3;
    pid_t killed = 0;
    options.instead_of_signal = [&killed](pid_t launcher) {
        killed = rank_process(launcher, 2);
        if (killed != 0) {
            ::kill(killed, SIGKILL);
        }
    };
    const RunResult run = run_tool(dir, options);
    ASSERT_NE(killed, 0) << "rank 2 was not found among mpirun's descendants";
    EXPECT_NE(run.exit_status, 0);
    EXPECT_NE(run.err, "");
    const std::string left = read_file(dir.path() / "out.csv");
    ASSERT_LT(left.size(), expected.size());
    EXPECT_EQ(left, expected.substr(0, left.size()));
    EXPECT_EQ(left.back(), '\n');
    const RunResult resumed = run_batch(dir, with(long_survey, {"--output", "out.csv", "--resume"}));
    EXPECT_EQ(resumed.exit_status, 0) << resumed.err;
    EXPECT_EQ(read_file(dir.path() / "out.csv"), expected);
}

struct ClusterOutputFault {
    const char* name;
    std::string stdout_file;  // standard output is this file, or
    bool closed_pipe;         // a pipe nobody reads
    std::string reason;
};

void PrintTo(const ClusterOutputFault& c, std::ostream* os) { *os << c.name; }

class ClusterOutputFails : public ::testing::TestWithParam<ClusterOutputFault> {};

// Rank 0 writes to mpirun's standard output itself, so that a write that
// fails there ends the job as it ends tbres: one line, status 1 (mpirun
// alone dropped the rows without a word, or died of the closed pipe).
TEST_P(ClusterOutputFails, AsInTbres) {
    SKIP_WITHOUT_MPI();
    std::ifstream scope("/proc/sys/kernel/yama/ptrace_scope");
    int ptrace_scope = 0;
    if (scope >> ptrace_scope && ptrace_scope > 0 && ::geteuid() != 0) {
        GTEST_SKIP() << "the ptrace policy (kernel.yama.ptrace_scope " << ptrace_scope
                     << ") keeps rank 0 from taking mpirun's standard output";
    }
    const WorkDir dir;
    RunOptions options = mpirun(2, survey);
    options.stdout_file = GetParam().stdout_file;
    options.stdout_closed_pipe = GetParam().closed_pipe;
    const RunResult run = run_tool(dir, options);
    EXPECT_EQ(run.exit_status, 1);
    const std::string message =
        "tbres-mpi: cannot write 'standard output': " + GetParam().reason + "\n";
    EXPECT_EQ(run.err.rfind(message, 0), 0U) << run.err;
    EXPECT_EQ(run.err.find(message, 1), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Mpi, ClusterOutputFails,
    ::testing::Values(ClusterOutputFault{"FullDisk", "/dev/full", false, "No space left on device"},
                      ClusterOutputFault{"ClosedPipe", "", true, "Broken pipe"}),
    [](const auto& info) { return std::string(info.param.name); });

struct RankSignal {
    const char* name;
    int signal;
    int status;
    std::string message;
};

void PrintTo(const RankSignal& c, std::ostream* os) { *os << c.name; }

class RankZeroSignalled : public ::testing::TestWithParam<RankSignal> {};

// An interrupt or termination request to rank 0 ends the job with tbres's
// line and status, the file holding whole rows.
TEST_P(RankZeroSignalled, EndsTheJobAsInTbres) {
    SKIP_WITHOUT_MPI();
    const WorkDir dir;
    RunOptions options =
        mpirun(2, {"survey", "--max-p", "30", "--max-q", "30", "--planets", "5-6", "--a-range",
                   "2.0,4.0", "--e", "0.3", "--inc", "35", "--argper", "127", "--threads", "1",
                   "--output", "out.csv"});
    options.signal_lines_file = "out.csv";
    options.signal_after_lines = 30;
    options.signal = GetParam().signal;
    pid_t signalled = 0;
    options.instead_of_signal = [&signalled](pid_t launcher) {
        signalled = rank_process(launcher, 0);
        if (signalled != 0) {
            ::kill(signalled, GetParam().signal);
        }
    };
    const RunResult run = run_tool(dir, options);
    ASSERT_NE(signalled, 0) << "rank 0 was not found among mpirun's descendants";
    EXPECT_EQ(run.exit_status, GetParam().status);
    EXPECT_EQ(run.err.rfind(GetParam().message, 0), 0U) << run.err;
    const CsvText csv = parse_csv(read_file(dir.path() / "out.csv"));
    for (std::size_t row = 0; row < csv.rows.size(); ++row) {
        EXPECT_EQ(csv.text(row, "n"), std::to_string(row + 1));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Mpi, RankZeroSignalled,
    ::testing::Values(
        RankSignal{"Interrupt", SIGINT, 130,
                   "tbres-mpi: interrupted; the output holds the rows completed so far\n"},
        RankSignal{"Termination", SIGTERM, 143,
                   "tbres-mpi: terminated; the output holds the rows completed so far\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Rank 0 opens and checks the output as tbres does: a file another run
// holds is refused with status 1, a file changed after its run with status
// 2, and neither is touched.
TEST(Mpi, RefusesTheFilesTbresRefuses) {
    SKIP_WITHOUT_MPI();
    const WorkDir dir;
    const std::vector<std::string> args = with(survey, {"--output", "out.csv"});
    ASSERT_EQ(run_batch(dir, args).exit_status, 0);
    const std::string whole = read_file(dir.path() / "out.csv");
    const std::string added = whole + whole.substr(whole.rfind('\n', whole.size() - 2) + 1);
    write_file(dir.path() / "out.csv", added);
    const RunResult changed = run_tool(dir, mpirun(2, with(args, {"--resume"})));
    EXPECT_EQ(changed.exit_status, 2);
    EXPECT_EQ(changed.err.rfind("tbres-mpi survey: --resume: 'out.csv' holds ", 0), 0U)
        << changed.err;
    EXPECT_EQ(read_file(dir.path() / "out.csv"), added);
    const int held = ::open((dir.path() / "out.csv").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const RunResult locked = run_tool(dir, mpirun(2, with(args, {"--force"})));
    ::close(held);
    EXPECT_EQ(locked.exit_status, 1);
    EXPECT_EQ(locked.err.rfind("tbres-mpi: 'out.csv' is being written by another run", 0), 0U)
        << locked.err;
    EXPECT_EQ(read_file(dir.path() / "out.csv"), added);
}

// A cluster run continues the file of a run on one machine.
TEST(Mpi, ResumesTheFileOfAnotherRun) {
    SKIP_WITHOUT_MPI();
    const WorkDir dir;
    write_file(dir.path() / "catalogue.csv", spread_catalogue(40));
    const std::vector<std::string> args = with(bodies, {"--output", "out.csv", "--top", "2"});
    ASSERT_EQ(run_batch(dir, args).exit_status, 0);
    const std::string expected = read_file(dir.path() / "out.csv");
    write_file(dir.path() / "out.csv", expected.substr(0, expected.size() * 2 / 5));
    const RunResult run = run_tool(dir, mpirun(3, with(args, {"--resume"})));
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(read_file(dir.path() / "out.csv"), expected);
}

}  // namespace
}  // namespace tbres::e2e
