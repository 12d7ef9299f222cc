#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/kernel_build.hpp"
#include "core/position_row_memo.hpp"
#include "core/sine_cosine_memo.hpp"

namespace tbres {

// The particle's values at one mean anomaly.
struct ParticleTerms {
    double x, y;     // position X, Y in the plane, au
    double minus_z;  // 0 - Z
    double z_sq;     // (0 - Z) * (0 - Z)
    double x_a2c;    // X / a2^3, Y / a2^3
    double y_a2c;
    double k0_lambda;  // k0 * lambda
};

// Planet 1's values at one longitude.
struct PlanetOneTerms {
    double x1, y1;    // position X1, Y1, au
    double x1_a1c;    // X1 / a1^3, Y1 / a1^3
    double y1_a1c;
};

// Gradients of planet 1's disturbing function at one (M, lambda1) pair.
struct PairTerms {
    double g1x, g1y;       // with respect to planet 1's position, in-plane
    double h1x, h1y, h1z;  // with respect to the particle's position
};

// What the planet-2 terms read of a prepared resonance: the particle's values
// per mean anomaly i, planet 1's per longitude l, the pair terms per (i, l)
// stored at i * samples + l.
struct PlanetTwoInputs {
    std::int32_t samples;  // N: mean anomalies, and planet-1 longitudes
    double two_pi;
    double k2;
    double a2_fifth;  // a2 * a2 * (a2 * a2) * a2
    const ParticleTerms* particle;
    const PlanetOneTerms* planet_one;
    const double* k1_lambda1;  // k1 * lambda1
    const PairTerms* pairs;
    // When given, checked before every mean anomaly, and before every
    // planet-1 longitude of a mean anomaly whose positions are computed on
    // the spot: once it is set, the sums are left unfinished and are of no
    // use.
    const std::atomic<bool>* cancelled = nullptr;
};

// The kernel's room for the work of one mean anomaly, per planet-1 longitude
// and lane: planet 2's base longitude as a value, as bits and as its home
// slot in the memo, and the memo entry found for it; and positions filled on
// the spot. Longitude l's value of lane q is at [l * lanes + q] for a kernel
// of `lanes` lanes; room for max_kernel_lanes, 256 bytes per longitude
// (512 kB for N = 2000) on the heap, so that the kernel's frame does not
// depend on the grid: each thread that computes samples has one of its own,
// made for the grid's N.
class KernelScratch {
public:
    // Positions filled on the spot at a time, per lane.
    static constexpr std::size_t spot = 32;

    explicit KernelScratch(std::int32_t samples)
        : bases(static_cast<std::size_t>(samples) * max_kernel_lanes), bits(bases.size()),
          slots(bases.size()), found(bases.size()), filled(max_kernel_lanes * spot) {}

    std::size_t samples() const { return bases.size() / max_kernel_lanes; }

    std::vector<double> bases;
    std::vector<std::uint64_t> bits;
    std::vector<std::uint64_t> slots;
    std::vector<const PlanetTwoPosition*> found;
    std::vector<PlanetTwoPosition> filled;  // lane q's at [q * spot, (q + 1) * spot)
};

// Planet 1's gradient terms of every pair (i, l) of N mean anomalies and N
// planet-1 longitudes, at pairs[i * N + l]: with D1 = |planet 1 - particle|,
//   G1 = (r - r1) / D1^3 - r / a1^3 + 3 r1 (r1 . r) / a1^5   (in-plane)
//   H1 = (r1 - r) / D1^3 - r1 / a1^3,  H1z = (0 - Z) / D1^3,
// each formula in the method's order, with the kernel built for `build`.
// Example: for N = 180, 32 400 pairs, 7 divisions and a square root each.
void fill_pair_terms(KernelBuild build, const ParticleTerms* particle,
                     const PlanetOneTerms* planet_one, std::size_t samples, double a1,
                     PairTerms* pairs);

// The sums of the method for kernel_lanes(build) critical angles at once
// (lead and sums hold one value per lane): lane q
// adds, for every mean anomaly i, planet-1 longitude l and planet-2 longitude
// n in that order, first
//   G2 . F21 + G1 . F12   (G2y*F21y + G2x*F21x + G1x*F12x + G1y*F12y)
// then
//   2 (H2 . H1)           (2 * (H2z*H1z + H2y*H1y + H2x*H1x))
// to sums[q], exactly as the method's loops add them for its critical angle
// (sums[q] is the start, 0 for a whole sample). lead[q] is
// (k0 + k1 + k2) * w + sigma of lane q. Planet 2's base longitude is formed
// from it as the method forms it, and its positions come from `memo`, reset
// for the resonance, a whole row of them (one mean anomaly and one lane)
// from `rows` when an earlier row had the same lead, reset with it. Runs the
// kernel built for `build`, which the processor must support.
// Each sample costs 7 divisions and 2 square roots; the method's other two
// divisions (by a2^3) are done once per longitude of planet 2 in the memo.
// `scratch` is the calling thread's, made for N.
// Example: with N = 180 and |k2| = 1, each lane adds 2 x 32 400 summands.
void add_planet_two_terms(KernelBuild build, const PlanetTwoInputs& in, SineCosineMemo& memo,
                          PositionRowMemo& rows, KernelScratch& scratch, const double* lead,
                          double* sums);

}  // namespace tbres
