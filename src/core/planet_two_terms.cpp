#include "core/planet_two_terms.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>


namespace tbres {

namespace {

static_assert(sigma_lanes == 4, "the kernel is written for four lanes");

// One value per critical angle. Arithmetic on these is lane by lane IEEE
// arithmetic, exactly as on doubles; a comparison gives a mask of all-ones
// lanes, and `mask ? a : b` picks lane by lane.
using Pack = double __attribute__((vector_size(sizeof(double) * sigma_lanes)));
// The bits of a Pack, lane by lane, and the same seen as 32-bit words.
using Bits = std::uint64_t __attribute__((vector_size(sizeof(double) * sigma_lanes)));
using Words = std::uint32_t __attribute__((vector_size(sizeof(double) * sigma_lanes)));

// Helpers take their vectors by reference and are always inlined: passing
// them by value would depend on the instruction set of each build.
[[gnu::always_inline]] inline void square_root(const Pack& a, Pack& root) {
    root = Pack{std::sqrt(a[0]), std::sqrt(a[1]), std::sqrt(a[2]), std::sqrt(a[3])};
}

// Passes of the method's loop "while v > 2 pi: v = v - 2 pi" (above) or
// "while v < 0: v = v + 2 pi" (below) that v takes. For the inputs that
// strength_args() accepts a value takes at most a few thousand
// passes (see reduce_to_turn); the count is 64-bit all the same.
std::int64_t passes_above(double v, double two_pi) {
    std::int64_t passes = 0;
    while (v > two_pi) {
        v = v - two_pi;
        ++passes;
    }
    return passes;
}

std::int64_t passes_below(double v, double two_pi) {
    std::int64_t passes = 0;
    while (v < 0.0) {
        v = v + two_pi;
        ++passes;
    }
    return passes;
}

[[gnu::always_inline]] inline void load(const KernelScratch::Lanes& from, Pack& to) {
    __builtin_memcpy(&to, from.value, sizeof to);
}

[[gnu::always_inline]] inline void store(const Pack& from, KernelScratch::Lanes& to) {
    __builtin_memcpy(to.value, &from, sizeof from);
}

// Brings every lane of v[0 .. count - 1] into [0, 2 pi] as the method does:
// subtract 2 pi while above 2 pi, then add 2 pi while below 0. The values
// are monotonic in their index (planet 2's base longitude falls or rises
// with lambda1), and a step v -> v - 2 pi rounded keeps the order of any two
// values, so the first and the last value take the most passes of either
// loop; every value gets that many passes, each a compare and a select that
// leaves a value alone once it is done, so each rounds exactly as the
// method's loops would.
// How many passes: a base is (lead - k0 lambda - k1 lambda1) / k2 with the
// lead (k0 + k1 + k2) w + sigma. strength_args() keeps |w| within one turn
// and every |k| at most coefficient_limit (K), and lambda = w + M lies in
// [-2 pi, 2 pi], so |base| < (3K + K + K + 1) 2 pi: fewer than 5K + 1
// passes, 5001 for K = 1000.
[[gnu::always_inline]] inline void reduce_to_turn(KernelScratch::Lanes* v, std::size_t count,
                                                  double two_pi) {
    std::int64_t above = 0;
    std::int64_t below = 0;
    for (int q = 0; q < sigma_lanes; ++q) {
        for (const double end : {v[0].value[q], v[count - 1].value[q]}) {
            above = std::max(above, passes_above(end, two_pi));
            below = std::max(below, passes_below(end, two_pi));
        }
    }
    for (std::int64_t pass = 0; pass < above; ++pass) {
        for (std::size_t k = 0; k < count; ++k) {
            Pack x;
            load(v[k], x);
            store(x > two_pi ? x - two_pi : x, v[k]);
        }
    }
    for (std::int64_t pass = 0; pass < below; ++pass) {
        for (std::size_t k = 0; k < count; ++k) {
            Pack x;
            load(v[k], x);
            store(x < 0.0 ? x + two_pi : x, v[k]);
        }
    }
}

// Four records of four doubles (planet positions {x, y, x / a^3, y / a^3}),
// one per lane, as one vector per field.
template <typename Record>
[[gnu::always_inline]] inline void transpose(const Record& p0, const Record& p1, const Record& p2,
                                             const Record& p3, Pack& x, Pack& y, Pack& x_a2c,
                                             Pack& y_a2c) {
    static_assert(sizeof(Record) == sizeof(Pack));
    Pack e0, e1, e2, e3;
    __builtin_memcpy(&e0, &p0, sizeof e0);
    __builtin_memcpy(&e1, &p1, sizeof e1);
    __builtin_memcpy(&e2, &p2, sizeof e2);
    __builtin_memcpy(&e3, &p3, sizeof e3);
    const Pack t0 = __builtin_shufflevector(e0, e1, 0, 4, 2, 6);  // x0 x1 xa0 xa1
    const Pack t1 = __builtin_shufflevector(e0, e1, 1, 5, 3, 7);  // y0 y1 ya0 ya1
    const Pack t2 = __builtin_shufflevector(e2, e3, 0, 4, 2, 6);
    const Pack t3 = __builtin_shufflevector(e2, e3, 1, 5, 3, 7);
    x = __builtin_shufflevector(t0, t2, 0, 1, 4, 5);
    x_a2c = __builtin_shufflevector(t0, t2, 2, 3, 6, 7);
    y = __builtin_shufflevector(t1, t3, 0, 1, 4, 5);
    y_a2c = __builtin_shufflevector(t1, t3, 2, 3, 6, 7);
}

// The start of one sample of every lane: planet 2's position (X2, Y2) and
// its distances D2 from the particle and D12 from planet 1, whose square
// roots take the longest of a sample's operations.
struct SampleStart {
    Pack X2, Y2, x2_a2c, y2_a2c;
    Pack D2, D12;
};

using LaneEntries = KernelScratch::LaneEntries;

// Sample n of lane q at lane[q][n], with planet 1 at `o`.
[[gnu::always_inline]] inline void start_sample(const ParticleTerms& p, const PlanetOneTerms& o,
                                                const LaneEntries& lane, std::size_t n,
                                                SampleStart& s) {
    transpose(lane[0][n], lane[1][n], lane[2][n], lane[3][n], s.X2, s.Y2, s.x2_a2c, s.y2_a2c);
    square_root((s.X2 - p.x) * (s.X2 - p.x) + (s.Y2 - p.y) * (s.Y2 - p.y) + p.z_sq, s.D2);
    square_root((s.X2 - o.x1) * (s.X2 - o.x1) + (s.Y2 - o.y1) * (s.Y2 - o.y1), s.D12);
}

// Adds the two summands of a started sample of every lane to `sum`, in
// order.
[[gnu::always_inline]] inline void finish_sample(const ParticleTerms& p, const PlanetOneTerms& o,
                                                 const PairTerms& g, double a2_fifth,
                                                 const SampleStart& s, Pack& sum) {
    const Pack& X2 = s.X2;
    const Pack& Y2 = s.Y2;
    const Pack c2 = X2 * p.x + Y2 * p.y;
    const Pack D2_cube = s.D2 * s.D2 * s.D2;
    // (X2 - X) / D^3 is exactly -((X - X2) / D^3): IEEE subtraction and
    // division round symmetrically. Only the sign of a zero quotient can
    // differ, and that zero is then added to a non-zero term (X2 / a2^3,
    // X1 / a1^3 never vanish; Y2 / a2^3 and Y1 / a1^3 do only where their
    // zero products meet a positive zero), so every sum keeps its bits while
    // four divisions are saved.
    const Pack qx = (p.x - X2) / D2_cube;
    const Pack qy = (p.y - Y2) / D2_cube;
    const Pack G2x = qx - p.x_a2c + 3.0 * X2 * c2 / a2_fifth;
    const Pack G2y = qy - p.y_a2c + 3.0 * Y2 * c2 / a2_fifth;
    const Pack H2x = -qx - s.x2_a2c;
    const Pack H2y = -qy - s.y2_a2c;
    const Pack H2z = p.minus_z / D2_cube;
    const Pack D12_cube = s.D12 * s.D12 * s.D12;
    const Pack px = (X2 - o.x1) / D12_cube;
    const Pack py = (Y2 - o.y1) / D12_cube;
    const Pack F12x = px - s.x2_a2c;
    const Pack F12y = py - s.y2_a2c;
    const Pack F21x = -px - o.x1_a1c;
    const Pack F21y = -py - o.y1_a1c;
    sum = sum + (G2y * F21y + G2x * F21x + g.g1x * F12x + g.g1y * F12y);
    sum = sum + 2.0 * (H2z * g.h1z + H2y * g.h1y + H2x * g.h1x);
}

// The samples n = 0 .. width - 1 of one (i, l), lane q's positions at
// lane[q][0 .. width - 1].
[[gnu::always_inline]] inline void add_samples(const ParticleTerms& p, const PlanetOneTerms& o,
                                               const PairTerms& g, double a2_fifth,
                                               const LaneEntries& lane, std::size_t width,
                                               Pack& sum) {
    for (std::size_t n = 0; n < width; ++n) {
        SampleStart s;
        start_sample(p, o, lane, n, s);
        finish_sample(p, o, g, a2_fifth, s, sum);
    }
}

// Every sample of one mean anomaly i, l = 0 .. N - 1 and n = 0 .. count - 1
// in the method's order, lane q's positions at found[l][q][0 .. count - 1].
// Each sample is started before the one before it is finished: written in
// that order, the processor has the next square roots under way while the
// divisions of the current sample wait. Written sample after sample it
// overlaps them less (3 to 5 % slower on a Zen 3; starting two samples
// ahead is slower again). The sums are added in the same order, so the bits
// are the same.
template <std::size_t fixed>
[[gnu::always_inline]] inline void add_row(const ParticleTerms& p, const PlanetOneTerms* planet_one,
                                           const PairTerms* pairs, double a2_fifth,
                                           const LaneEntries* found, std::size_t samples,
                                           std::size_t count, Pack& sum) {
    const std::size_t width = fixed != 0 ? fixed : count;
    SampleStart current;
    start_sample(p, planet_one[0], found[0], 0, current);
    for (std::size_t l = 0; l < samples; ++l) {
        for (std::size_t n = 0; n < width; ++n) {
            const bool last_of_l = n + 1 == width;
            if (last_of_l && l + 1 == samples) {
                finish_sample(p, planet_one[l], pairs[l], a2_fifth, current, sum);
                return;
            }
            const std::size_t next_l = last_of_l ? l + 1 : l;
            SampleStart next;
            start_sample(p, planet_one[next_l], found[next_l], last_of_l ? 0 : n + 1, next);
            finish_sample(p, planet_one[l], pairs[l], a2_fifth, current, sum);
            current = next;
        }
    }
}

// Lane q's memo entries of a row that the row memo holds: the positions of
// planet 2 for every lambda1, asked of the processor as they are read.
[[gnu::always_inline]] inline void read_row(const SineCosineMemo::Reader& reader,
                                            const std::uint32_t* row, std::size_t samples, int q,
                                            LaneEntries* found) {
    for (std::size_t l = 0; l < samples; ++l) {
        found[l][q] = reader.at(row[l]);
        reader.prefetch(found[l][q]);
    }
}

// Lane q's memo entries looked up base by base, each base's slot fetched
// `ahead` lambda1 before its look-up. When the lane has claimed its row in
// the row memo, the entries are written to it too. Returns whether the memo
// keeps every base of the row.
[[gnu::always_inline]] inline bool look_up_row(const SineCosineMemo::Reader& reader,
                                               const KernelScratch::LaneBits* bits,
                                               const KernelScratch::LaneBits* slots,
                                               std::size_t samples, int q, LaneEntries* found,
                                               std::uint32_t* claimed_row) {
    constexpr std::size_t ahead = 16;
    for (std::size_t l = 0; l < std::min(ahead, samples); ++l) {
        reader.prefetch(slots[l].value[q]);
    }
    bool all_kept = true;
    for (std::size_t l = 0; l < samples; ++l) {
        if (l + ahead < samples) {
            reader.prefetch(slots[l + ahead].value[q]);
        }
        const PlanetTwoPosition* positions = reader.find(bits[l].value[q], slots[l].value[q]);
        found[l][q] = positions;
        reader.prefetch(positions);
        all_kept &= positions != nullptr;
        if (claimed_row != nullptr && positions != nullptr) {
            claimed_row[l] = reader.index_of(positions);
        }
    }
    return all_kept;
}

// The kernel for one way of dividing by k2: when |k2| is a power of two,
// x / k2 is exactly x * (1 / k2) (both are the correctly rounded value of the
// same real number), and the multiplication is far cheaper.
// `fixed`: |k2| when the kernel is built for that one value, else 0.
template <bool by_reciprocal, std::size_t fixed>
[[gnu::always_inline]] inline void add_terms(const PlanetTwoInputs& in, SineCosineMemo& memo,
                                             PositionRowMemo& rows, KernelScratch& scratch,
                                             const double (&lead_lanes)[sigma_lanes],
                                             double (&sums)[sigma_lanes]) {
    const std::size_t samples = static_cast<std::size_t>(in.samples);
    const std::size_t count = fixed != 0 ? fixed : memo.count();
    const double two_pi = in.two_pi;
    const double k2 = in.k2;
    const double k2_reciprocal = 1.0 / in.k2;
    const double a2_fifth = in.a2_fifth;
    const SineCosineMemo::Reader reader(memo);
    const Pack lead = {lead_lanes[0], lead_lanes[1], lead_lanes[2], lead_lanes[3]};
    Pack sum = {sums[0], sums[1], sums[2], sums[3]};
    // Planet 2's base longitudes of one row, one per lambda1, as values and as
    // bits, their home slots in the memo and their memo entries.
    KernelScratch::Lanes* const bases = scratch.bases.data();
    KernelScratch::LaneBits* const base_bits = scratch.bits.data();
    KernelScratch::LaneBits* const base_slots = scratch.slots.data();
    LaneEntries* const found = scratch.found.data();
    // Positions filled on the spot for bases the memo does not keep.
    constexpr std::size_t spot = KernelScratch::spot;
    PlanetTwoPosition* const filled = scratch.filled.data();
    for (std::size_t i = 0; i < samples; ++i) {
        if (in.cancelled != nullptr && in.cancelled->load(std::memory_order_relaxed)) [[unlikely]] {
            return;
        }
        // The rows of the lanes, from the row memo or base by base, then the
        // sums.
        const ParticleTerms& particle = in.particle[i];
        const Pack lead_i = lead - particle.k0_lambda;
        const Bits lead_bits = reinterpret_cast<Bits>(lead_i);
        PositionRowMemo::Row row[sigma_lanes];
        bool bases_needed = false;
        for (int q = 0; q < sigma_lanes; ++q) {
            row[q] = rows.find(lead_bits[q]);
            bases_needed |= row[q].found == nullptr;
        }
        if (bases_needed) {
            for (std::size_t l = 0; l < samples; ++l) {
                const Pack d = lead_i - in.k1_lambda1[l];
                store(by_reciprocal ? d * k2_reciprocal : d / k2, bases[l]);
            }
            reduce_to_turn(bases, samples, two_pi);
            for (std::size_t l = 0; l < samples; ++l) {
                Pack base;
                load(bases[l], base);
                const Bits bits = reinterpret_cast<Bits>(base);
                Bits slots;
                memo.find_slots<Words>(bits, slots);
                __builtin_memcpy(base_bits[l].value, &bits, sizeof bits);
                __builtin_memcpy(base_slots[l].value, &slots, sizeof slots);
            }
        }
        bool all_kept = true;
        for (int q = 0; q < sigma_lanes; ++q) {
            if (row[q].found != nullptr) {
                read_row(reader, row[q].found, samples, q, found);
                continue;
            }
            const bool kept =
                look_up_row(reader, base_bits, base_slots, samples, q, found, row[q].claimed);
            if (row[q].claimed != nullptr) {
                kept ? rows.publish(row[q], lead_bits[q]) : rows.abandon(row[q], lead_bits[q]);
            }
            all_kept &= kept;
        }
        const PairTerms* pairs = in.pairs + i * samples;
        if (all_kept) [[likely]] {
            add_row<fixed>(particle, in.planet_one, pairs, a2_fifth, found, samples, count, sum);
            continue;
        }
        for (std::size_t l = 0; l < samples; ++l) {
            for (std::size_t n0 = 0; n0 < count; n0 += spot) {
                const std::size_t width = std::min(spot, count - n0);
                LaneEntries part;
                for (int q = 0; q < sigma_lanes; ++q) {
                    if (found[l][q] != nullptr) {
                        part[q] = found[l][q] + n0;
                    } else {
                        PlanetTwoPosition* lane_filled = filled + static_cast<std::size_t>(q) * spot;
                        memo.fill(base_bits[l].value[q], n0, width, lane_filled);
                        part[q] = lane_filled;
                    }
                }
                add_samples(particle, in.planet_one[l], pairs[l], a2_fifth, part, width, sum);
            }
        }
    }
    for (int q = 0; q < sigma_lanes; ++q) {
        sums[q] = sum[q];
    }
}

// Planet 1's gradient terms of one row: the pairs (i, l), l = 0 .. N - 1.
// Four lambda1 side by side, the last few one by one, each formula as the
// method writes it.
[[gnu::always_inline]] inline void pair_row(const ParticleTerms& p, const PlanetOneTerms* planet_one,
                                            std::size_t samples, double a1, PairTerms* out) {
    const double a1_cube = a1 * a1 * a1;
    const double a1_fifth = a1 * a1 * (a1 * a1) * a1;
    const double x_a1c = p.x / a1_cube;
    const double y_a1c = p.y / a1_cube;
    std::size_t l = 0;
    for (; l + sigma_lanes <= samples; l += sigma_lanes) {
        Pack X1, Y1, x1_a1c, y1_a1c;
        transpose(planet_one[l], planet_one[l + 1], planet_one[l + 2], planet_one[l + 3], X1, Y1,
                  x1_a1c, y1_a1c);
        Pack D1;
        square_root((X1 - p.x) * (X1 - p.x) + (Y1 - p.y) * (Y1 - p.y) + p.z_sq, D1);
        const Pack c1 = X1 * p.x + Y1 * p.y;
        const Pack D1_cube = D1 * D1 * D1;
        const Pack g1x = (p.x - X1) / D1_cube - x_a1c + 3.0 * X1 * c1 / a1_fifth;
        const Pack g1y = (p.y - Y1) / D1_cube - y_a1c + 3.0 * Y1 * c1 / a1_fifth;
        const Pack h1x = (X1 - p.x) / D1_cube - x1_a1c;
        const Pack h1y = (Y1 - p.y) / D1_cube - y1_a1c;
        const Pack h1z = p.minus_z / D1_cube;
        for (int q = 0; q < sigma_lanes; ++q) {
            out[l + static_cast<std::size_t>(q)] = PairTerms{g1x[q], g1y[q], h1x[q], h1y[q], h1z[q]};
        }
    }
    for (; l < samples; ++l) {
        const double X1 = planet_one[l].x1;
        const double Y1 = planet_one[l].y1;
        const double D1 = std::sqrt((X1 - p.x) * (X1 - p.x) + (Y1 - p.y) * (Y1 - p.y) + p.z_sq);
        const double c1 = X1 * p.x + Y1 * p.y;
        const double D1_cube = D1 * D1 * D1;
        out[l] = PairTerms{(p.x - X1) / D1_cube - x_a1c + 3.0 * X1 * c1 / a1_fifth,
                           (p.y - Y1) / D1_cube - y_a1c + 3.0 * Y1 * c1 / a1_fifth,
                           (X1 - p.x) / D1_cube - planet_one[l].x1_a1c,
                           (Y1 - p.y) / D1_cube - planet_one[l].y1_a1c, p.minus_z / D1_cube};
    }
}

[[gnu::always_inline]] inline void pair_rows(const ParticleTerms* particle,
                                             const PlanetOneTerms* planet_one, std::size_t samples,
                                             double a1, PairTerms* pairs) {
    for (std::size_t i = 0; i < samples; ++i) {
        pair_row(particle[i], planet_one, samples, a1, pairs + i * samples);
    }
}

void pairs_baseline(const ParticleTerms* particle, const PlanetOneTerms* planet_one,
                    std::size_t samples, double a1, PairTerms* pairs) {
    pair_rows(particle, planet_one, samples, a1, pairs);
}

__attribute__((target("avx2"))) void pairs_avx2(const ParticleTerms* particle,
                                                const PlanetOneTerms* planet_one,
                                                std::size_t samples, double a1,
                                                PairTerms* pairs) {
    pair_rows(particle, planet_one, samples, a1, pairs);
}

bool power_of_two(double v) {
    int exponent = 0;
    return std::frexp(std::abs(v), &exponent) == 0.5;
}

// Both builds of the kernel: the lanes hold nothing but IEEE add, subtract,
// multiply, divide and square root, each formula in the method's order, so
// every lane rounds exactly as the scalar code would, whatever the width of
// the vectors that carry the lanes.
[[gnu::always_inline]] inline void run_kernel(const PlanetTwoInputs& in, SineCosineMemo& memo,
                                              PositionRowMemo& rows, KernelScratch& scratch,
                                              const double (&lead)[sigma_lanes],
                                              double (&sums)[sigma_lanes]) {
    if (memo.count() == 1) {
        add_terms<true, 1>(in, memo, rows, scratch, lead, sums);
    } else if (memo.count() == 2) {
        add_terms<true, 2>(in, memo, rows, scratch, lead, sums);
    } else if (power_of_two(in.k2)) {
        add_terms<true, 0>(in, memo, rows, scratch, lead, sums);
    } else {
        add_terms<false, 0>(in, memo, rows, scratch, lead, sums);
    }
}

void add_baseline(const PlanetTwoInputs& in, SineCosineMemo& memo, PositionRowMemo& rows,
                  KernelScratch& scratch, const double (&lead)[sigma_lanes],
                  double (&sums)[sigma_lanes]) {
    run_kernel(in, memo, rows, scratch, lead, sums);
}

__attribute__((target("avx2"))) void add_avx2(const PlanetTwoInputs& in, SineCosineMemo& memo,
                                              PositionRowMemo& rows, KernelScratch& scratch,
                                              const double (&lead)[sigma_lanes],
                                              double (&sums)[sigma_lanes]) {
    run_kernel(in, memo, rows, scratch, lead, sums);
}

}  // namespace

bool kernel_build_supported(KernelBuild build) {
    return build == KernelBuild::baseline || __builtin_cpu_supports("avx2");
}

KernelBuild best_kernel_build() {
    static const KernelBuild best =
        kernel_build_supported(KernelBuild::avx2) ? KernelBuild::avx2 : KernelBuild::baseline;
    return best;
}

void fill_pair_terms(KernelBuild build, const ParticleTerms* particle,
                     const PlanetOneTerms* planet_one, std::size_t samples, double a1,
                     PairTerms* pairs) {
    if (build == KernelBuild::avx2) {
        pairs_avx2(particle, planet_one, samples, a1, pairs);
    } else {
        pairs_baseline(particle, planet_one, samples, a1, pairs);
    }
}

void add_planet_two_terms(KernelBuild build, const PlanetTwoInputs& in, SineCosineMemo& memo,
                          PositionRowMemo& rows, KernelScratch& scratch,
                          const double (&lead)[sigma_lanes], double (&sums)[sigma_lanes]) {
    if (scratch.samples() < static_cast<std::size_t>(in.samples)) {
        throw std::invalid_argument("the kernel's scratch is made for fewer samples than the grid's");
    }
    if (build == KernelBuild::avx2) {
        add_avx2(in, memo, rows, scratch, lead, sums);
    } else {
        add_baseline(in, memo, rows, scratch, lead, sums);
    }
}

}  // namespace tbres
