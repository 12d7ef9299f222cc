#pragma once

#include <cstdint>

namespace tbres {

// The grid a strength averages over: `samples` (N) mean anomalies of the
// small body times N longitudes of planet 1, both 0, h, 2h, ... with
// h = 2 pi / N, and rho(sigma) taken at `sigma_samples` (S) critical angles
// sigma = j / S * 360 degrees, j = 0 .. S - 1. The default is the method's
// grid: 180 x 180, rho every 10 degrees. Cost grows as N^2 * S. A strength
// plan holds about 40 * N^2 bytes of tables (1.3 MB at N = 180, 160 MB at
// N = 2000) and a memo of planet 2's positions: 2 MB of slots on the
// method's grid, growing as N^2 * S up to 64 MB, and 32 bytes for each
// position it keeps (about 1 to 10 MB on the method's grid), and a memo of
// whole rows of entries, 4 bytes an entry, N * S rows at most and 8 MB at
// most (4.9 MB on the method's grid). Two grids whose S share a sigma give
// that sample the same bits: j / S and 2j / (2S) are the same correctly
// rounded quotient.
// Examples: {180, 36} is the method's grid; {360, 72} samples M and lambda1
// every degree and rho every 5 degrees.
struct StrengthGrid {
    static constexpr std::int32_t min_samples = 36;
    static constexpr std::int32_t max_samples = 2000;
    static constexpr std::int32_t max_sigma_samples = 36000;

    std::int32_t samples = 180;
    std::int32_t sigma_samples = 36;

    friend bool operator==(const StrengthGrid&, const StrengthGrid&) = default;
};

// Throws InvalidInput unless min_samples <= samples <= max_samples and
// 1 <= sigma_samples <= max_sigma_samples.
void check_grid(const StrengthGrid& grid);

}  // namespace tbres
