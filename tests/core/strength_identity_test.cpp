#include <algorithm>
#include <cmath>
#include <iostream>
#include <cstddef>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/errors.hpp"
#include "core/planet_two_terms.hpp"
#include "core/reduce_samples.hpp"
#include "core/strength.hpp"
#include "core/strength_plan.hpp"
#include "reference/plain_fuerza3.hpp"
#include "support/resonance_cases.hpp"
#include "support/strength_bits.hpp"

namespace tbres {
namespace {

using testing::expect_same_strength;
using testing::ResonanceCase;

// Every sample of the plan with the kernel built for `build`, reduced.
Strength strength_with(KernelBuild build, const PlanetTable& planets, const StrengthArgs& args,
                       const StrengthGrid& grid) {
    StrengthPlan plan(grid);
    plan.use_kernel_build(build);
    plan.prepare(planets, args);
    std::vector<double> rho(static_cast<std::size_t>(grid.sigma_samples));
    KernelScratch scratch(grid.samples);
    // Runs of the most lanes any build has: a four-lane build computes each
    // in two calls, and AVX-512 leaves a rest of four or fewer to AVX2.
    const int run = max_kernel_lanes;
    for (int j = 0; j < grid.sigma_samples; j += run) {
        plan.rho_samples(j, std::min(run, grid.sigma_samples - j),
                         &rho[static_cast<std::size_t>(j)], scratch);
    }
    return reduce_samples(std::move(rho), plan.kepler_failures());
}

// The plain transcription, whose reduction of samples that are all NaN
// gives its sentinel -999999 where tbres gives NaN; every sample and every
// other case as the method computes it.
Strength plain_strength(const PlanetTable& planets, const StrengthArgs& args,
                        const StrengthGrid& grid = StrengthGrid{}) {
    Strength plain = plain_fuerza3(planets, args, grid.samples, grid.sigma_samples);
    if (std::all_of(plain.rho.begin(), plain.rho.end(), [](double r) { return std::isnan(r); })) {
        plain.drho = std::numeric_limits<double>::quiet_NaN();
    }
    return plain;
}

// Every build of the kernel that this processor runs, each against the plain
// transcription on the same grid; a build the processor lacks is named in
// the test's output as skipped.
void expect_plain_bits(const PlanetTable& planets, const StrengthArgs& args,
                       const StrengthGrid& grid) {
    const Strength want = plain_strength(planets, args, grid);
    ASSERT_EQ(want.rho.size(), static_cast<std::size_t>(grid.sigma_samples));
    for (const KernelBuild build :
         {KernelBuild::baseline, KernelBuild::avx2, KernelBuild::avx512}) {
        if (!kernel_build_supported(build)) {
            std::cout << "[ SKIPPED  ] the " << kernel_build_name(build)
                      << " build: this processor does not run it\n";
            continue;
        }
        SCOPED_TRACE(std::string(kernel_build_name(build)) + " build");
        const Strength got = strength_with(build, planets, args, grid);
        ASSERT_EQ(got.rho.size(), want.rho.size());
        expect_same_strength(want, got);
    }
}

// The production kernel against the straight transcription of the method on
// its own grid, on planet pairs near and far from the Sun, 1 to 9 longitudes
// of planet 2, circular, highly eccentric and parabolic orbits, planar,
// retrograde and negative-perihelion geometry.
const ResonanceCase identity_cases[] = {
    {"venus_earth_k2_3", 2, 3, 1, 1, -3, 0.1, 5.0, 40.0},
    {"jupiter_saturn_circular_planar", 5, 6, 1, -2, -1, 0.0, 0.0, 0.0},
    {"jupiter_saturn_k2_plus_2", 5, 6, 2, -5, 2, 0.3, 35.0, 127.0},
    {"mars_jupiter_k2_4", 4, 5, 1, -1, -4, 0.5, 10.0, 200.0},
    {"jupiter_saturn_retrograde_negative_w_k2_6", 5, 6, 1, 2, -6, 0.3, 150.0, -60.0},
    {"uranus_neptune_e_0995", 7, 8, 1, -1, -1, 0.995, 20.0, 300.0},
    {"jupiter_saturn_parabolic", 5, 6, 1, -2, -1, 1.0, 35.0, 127.0},
    {"jupiter_saturn_k2_9", 5, 6, 1, 3, -9, 0.2, 10.0, 30.0},
};

class StrengthIdentity : public ::testing::TestWithParam<ResonanceCase> {};

TEST_P(StrengthIdentity, EveryBuildMatchesThePlainTranscription) {
    const PlanetTable planets;
    expect_plain_bits(planets, GetParam().args(planets), StrengthGrid{});
}

TEST_P(StrengthIdentity, ComputeStrengthMatchesThePlainTranscription) {
    const PlanetTable planets;
    const StrengthArgs args = GetParam().args(planets);
    expect_same_strength(plain_strength(planets, args), compute_strength(planets, args));
}

INSTANTIATE_TEST_SUITE_P(Resonances, StrengthIdentity, ::testing::ValuesIn(identity_cases),
                         [](const ::testing::TestParamInfo<ResonanceCase>& info) {
                             return std::string(info.param.name);
                         });

// Other grids: the fewest samples, a fine grid, and counts that share no
// factor with the lanes (97 mean anomalies, 13 critical angles: the last run
// of samples is a single one).
struct GridCase {
    const char* name;
    ResonanceCase resonance;
    StrengthGrid grid;
};

const GridCase grid_cases[] = {
    {"coarsest_k2_1", {"", 5, 6, 1, -2, -1, 0.3, 35.0, 127.0}, {36, 36}},
    {"coarsest_k2_3", {"", 2, 3, 1, 1, -3, 0.1, 5.0, 40.0}, {36, 36}},
    {"coarsest_k2_6", {"", 5, 6, 1, 2, -6, 0.3, 150.0, -60.0}, {36, 36}},
    {"fine_k2_1", {"", 5, 6, 1, -2, -1, 0.3, 35.0, 127.0}, {360, 72}},
    {"odd_k2_2", {"", 5, 6, 2, -5, 2, 0.3, 35.0, 127.0}, {97, 12}},
    {"odd_k2_4", {"", 4, 5, 1, -1, -4, 0.5, 10.0, 200.0}, {97, 13}},
    {"odd_k2_5", {"", 7, 8, 2, -3, 5, 0.6, 80.0, 10.0}, {97, 12}},
    // Planet 2 takes 200 longitudes per base: more positions than the memo
    // keeps, so that bases are also filled on the spot, in pieces.
    {"memo_full_k2_200", {"", 5, 6, 1, 75, -200, 0.2, 10.0, 30.0}, {36, 8}},
};

void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }

class GridIdentity : public ::testing::TestWithParam<GridCase> {};

TEST_P(GridIdentity, EveryBuildMatchesThePlainTranscriptionOnTheSameGrid) {
    const PlanetTable planets;
    const GridCase& c = GetParam();
    expect_plain_bits(planets, c.resonance.args(planets), c.grid);
}

INSTANTIATE_TEST_SUITE_P(Grids, GridIdentity, ::testing::ValuesIn(grid_cases),
                         [](const ::testing::TestParamInfo<GridCase>& info) {
                             return std::string(info.param.name);
                         });

// Where two sigma steps meet, their samples agree to the last bit: sample 2j
// of 72 is sample j of 36, so a finer step never loses a coarser one's
// extremes.
TEST(StrengthGrid, SamplesAtSharedSigmasHaveTheSameBits) {
    const PlanetTable planets;
    const StrengthArgs args =
        ResonanceCase{"", 5, 6, 2, -5, 2, 0.3, 35.0, 127.0}.args(planets);
    const Strength coarse = compute_strength(planets, args, StrengthGrid{180, 36});
    const Strength fine = compute_strength(planets, args, StrengthGrid{180, 72});
    for (std::size_t j = 0; j < coarse.rho.size(); ++j) {
        EXPECT_TRUE(testing::same_bits(coarse.rho[j], fine.rho[2 * j])) << "sample " << j;
    }
}

// Grids outside the bounds are refused by every entry point, before anything
// is allocated or computed; the bounds themselves are grids.
TEST(StrengthGrid, GridsOutsideTheBoundsAreRefused) {
    const PlanetTable planets;
    const StrengthArgs args =
        ResonanceCase{"", 5, 6, 1, -2, -1, 0.3, 35.0, 127.0}.args(planets);
    const StrengthGrid refused[] = {
        {35, 36}, {2001, 36}, {0, 36}, {-180, 36}, {180, 0}, {180, -36}, {180, 36001}};
    for (const StrengthGrid& grid : refused) {
        SCOPED_TRACE(::testing::Message() << grid.samples << " x " << grid.sigma_samples);
        EXPECT_THROW(check_grid(grid), InvalidInput);
        EXPECT_THROW(StrengthPlan{grid}, InvalidInput);
        EXPECT_THROW(compute_strength(planets, args, grid), InvalidInput);
    }
    for (const StrengthGrid grid : {StrengthGrid{36, 1}, StrengthGrid{2000, 36000}}) {
        EXPECT_NO_THROW(check_grid(grid));
    }
}

}  // namespace
}  // namespace tbres
