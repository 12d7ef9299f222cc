// tbres bodies --verify on real numbered asteroids (resonant_asteroids.dat,
// elements from a cited copy of the Minor Planet Center's export): the
// resonances found near them lie where the published table of the belt's
// resonances puts them, and (463) Lola, which the literature places in
// 4J-2S-1, librates in it over the whole default run. docs/studies/real-asteroids.md
// gives the sources and the numbers of longer and shorter runs.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "csv_text.hpp"
#include "tool_run.hpp"

namespace tbres::e2e {
namespace {

// One run a process, shared by both tests (ctest starts each test in a
// process of its own, so there each makes it): the default 1e5 years take
// about 4 s on two processors, and the verdicts are those of the long run.
const CsvText& verified_rows() {
    static const CsvText rows = [] {
        const WorkDir dir;
        const std::filesystem::path fixtures = TBRES_CATALOGUE_FIXTURES;
        const RunResult run =
            run_batch(dir, {"bodies", (fixtures / "resonant_asteroids.dat").string(), "--window",
                            "0.02", "--max-p", "10", "--max-q", "3", "--pair", "5,6", "--verify"});
        EXPECT_EQ(run.exit_status, 0) << run.err;
        return parse_csv(run.out);
    }();
    return rows;
}

// The index of the body's row of (k0, k1, k2); fails the test when there is none.
std::size_t row_of(const CsvText& out, const std::string& body, const std::string& k0,
                   const std::string& k1, const std::string& k2) {
    for (std::size_t r = 0; r < out.rows.size(); ++r) {
        if (out.text(r, "body") == body && out.text(r, "k0") == k0 && out.text(r, "k1") == k1 &&
            out.text(r, "k2") == k2) {
            return r;
        }
    }
    ADD_FAILURE() << "no row of (" << k0 << ", " << k1 << ", " << k2 << ") for " << body;
    return out.rows.size();
}

// Table A.1 of https://www.aanda.org/articles/aa/full_html/2016/04/aa25754-15/T1.html
// ("The main MMRs present in the asteroidal belt") writes these as
// 4J:-2S:-1A 2.3978, 3J:-1S:-1A 2.7526 and 5J:-2S:-2A 3.1744 au; the rows
// write the same relations with the asteroid's coefficient first.
TEST(RealAsteroids, EveryRowIsAResonanceOfThePublishedTableAtItsLocation) {
    struct Case {
        const char* body;
        const char* k0;
        const char* k1;
        const char* k2;
        double published_a;
    };
    const Case cases[] = {
        {"00001", "1", "-3", "1", 2.7526},  // Ceres
        {"00002", "1", "-3", "1", 2.7526},  // Pallas
        {"00463", "1", "-4", "2", 2.3978},  // Lola
        {"00490", "2", "-5", "2", 3.1744},  // Veritas
    };
    const CsvText& out = verified_rows();
    ASSERT_EQ(out.rows.size(), std::size(cases));
    for (const Case& c : cases) {
        const std::size_t r = row_of(out, c.body, c.k0, c.k1, c.k2);
        ASSERT_LT(r, out.rows.size());
        EXPECT_LE(std::fabs(out.real(r, "a") - c.published_a), 0.5e-4) << c.body;
    }
}

// (463) Lola lies at 4J-2S-1: its mean motion is about 4 n_J - 2 n_S (the
// article "(463) Lola" of the German Wikipedia, September 2025, and its
// note 1).
TEST(RealAsteroids, LolaLibratesInFourJupiterMinusTwoSaturnOverTheWholeRun) {
    const CsvText& out = verified_rows();
    const std::size_t r = row_of(out, "00463", "1", "-4", "2");
    ASSERT_LT(r, out.rows.size());
    EXPECT_EQ(out.text(r, "nbody_librating"), "true");
    EXPECT_EQ(out.real(r, "nbody_fraction"), 1.0);
}

}  // namespace
}  // namespace tbres::e2e
