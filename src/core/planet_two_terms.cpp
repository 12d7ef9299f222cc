#include "core/planet_two_terms.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <utility>


namespace tbres {

namespace {

// W values, one per critical angle (W = 4 or 8). Arithmetic on these is
// lane by lane IEEE arithmetic, exactly as on doubles; a comparison gives a
// mask of all-ones lanes, and `mask ? a : b` picks lane by lane. Bits is a
// Pack's bits lane by lane, Words the same seen as 32-bit words.
template <int W>
struct Vectors;
template <>
struct Vectors<4> {
    using Pack = double __attribute__((vector_size(32)));
    using Bits = std::uint64_t __attribute__((vector_size(32)));
    using Words = std::uint32_t __attribute__((vector_size(32)));
};
template <>
struct Vectors<8> {
    using Pack = double __attribute__((vector_size(64)));
    using Bits = std::uint64_t __attribute__((vector_size(64)));
    using Words = std::uint32_t __attribute__((vector_size(64)));
};
template <int W>
using Pack = typename Vectors<W>::Pack;
template <int W>
using Bits = typename Vectors<W>::Bits;

// Helpers take their vectors by reference and are always inlined: passing
// them by value would depend on the instruction set of each build.
// The vector is built whole from its lanes' roots, which the compiler turns
// into one vector square root; assigned lane by lane in a loop, it is taken
// apart through memory.
template <std::size_t... q, typename P>
[[gnu::always_inline]] inline void square_root_lanes(std::index_sequence<q...>, const P& a,
                                                     P& root) {
    root = P{std::sqrt(a[q])...};
}

template <int W>
[[gnu::always_inline]] inline void square_root(const Pack<W>& a, Pack<W>& root) {
    square_root_lanes(std::make_index_sequence<W>{}, a, root);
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

template <int W>
[[gnu::always_inline]] inline void load(const double* from, Pack<W>& to) {
    __builtin_memcpy(&to, from, sizeof to);
}

template <int W>
[[gnu::always_inline]] inline void store(const Pack<W>& from, double* to) {
    __builtin_memcpy(to, &from, sizeof from);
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
template <int W>
[[gnu::always_inline]] inline void reduce_to_turn(double* v, std::size_t count, double two_pi) {
    std::int64_t above = 0;
    std::int64_t below = 0;
    for (int q = 0; q < W; ++q) {
        for (const double end : {v[q], v[(count - 1) * W + q]}) {
            above = std::max(above, passes_above(end, two_pi));
            below = std::max(below, passes_below(end, two_pi));
        }
    }
    for (std::int64_t pass = 0; pass < above; ++pass) {
        for (std::size_t k = 0; k < count; ++k) {
            Pack<W> x;
            load<W>(v + k * W, x);
            store<W>(x > two_pi ? x - two_pi : x, v + k * W);
        }
    }
    for (std::int64_t pass = 0; pass < below; ++pass) {
        for (std::size_t k = 0; k < count; ++k) {
            Pack<W> x;
            load<W>(v + k * W, x);
            store<W>(x < 0.0 ? x + two_pi : x, v + k * W);
        }
    }
}

// W records of four doubles (planet positions {x, y, x / a^3, y / a^3}),
// one per lane, as one vector per field; record(q) is lane q's. (A lambda
// rather than an array of pointers: the compiler would build the array as
// a vector of addresses and take it apart again.)
template <typename RecordOf>
[[gnu::always_inline]] inline void transpose(const RecordOf& record, Pack<4>& x, Pack<4>& y,
                                             Pack<4>& x_a2c, Pack<4>& y_a2c) {
    static_assert(sizeof(*record(0)) == sizeof(Pack<4>));
    Pack<4> e0, e1, e2, e3;
    __builtin_memcpy(&e0, record(0), sizeof e0);
    __builtin_memcpy(&e1, record(1), sizeof e1);
    __builtin_memcpy(&e2, record(2), sizeof e2);
    __builtin_memcpy(&e3, record(3), sizeof e3);
    const Pack<4> t0 = __builtin_shufflevector(e0, e1, 0, 4, 2, 6);  // x0 x1 xa0 xa1
    const Pack<4> t1 = __builtin_shufflevector(e0, e1, 1, 5, 3, 7);  // y0 y1 ya0 ya1
    const Pack<4> t2 = __builtin_shufflevector(e2, e3, 0, 4, 2, 6);
    const Pack<4> t3 = __builtin_shufflevector(e2, e3, 1, 5, 3, 7);
    x = __builtin_shufflevector(t0, t2, 0, 1, 4, 5);
    x_a2c = __builtin_shufflevector(t0, t2, 2, 3, 6, 7);
    y = __builtin_shufflevector(t1, t3, 0, 1, 4, 5);
    y_a2c = __builtin_shufflevector(t1, t3, 2, 3, 6, 7);
}

// The same for eight: records q and q + 4 share a vector, whose halves are
// then interleaved within each 128-bit quarter and the quarters gathered.
template <typename RecordOf>
[[gnu::always_inline]] inline void transpose(const RecordOf& record, Pack<8>& x, Pack<8>& y,
                                             Pack<8>& x_a2c, Pack<8>& y_a2c) {
    static_assert(sizeof(*record(0)) == sizeof(Pack<4>));
    Pack<4> e[8];
    for (int q = 0; q < 8; ++q) {
        __builtin_memcpy(&e[q], record(q), sizeof e[q]);
    }
    const Pack<8> a = __builtin_shufflevector(e[0], e[4], 0, 1, 2, 3, 4, 5, 6, 7);
    const Pack<8> b = __builtin_shufflevector(e[1], e[5], 0, 1, 2, 3, 4, 5, 6, 7);
    const Pack<8> c = __builtin_shufflevector(e[2], e[6], 0, 1, 2, 3, 4, 5, 6, 7);
    const Pack<8> d = __builtin_shufflevector(e[3], e[7], 0, 1, 2, 3, 4, 5, 6, 7);
    // x0 x1 xa0 xa1 x4 x5 xa4 xa5, and the same of y.
    const Pack<8> t0 = __builtin_shufflevector(a, b, 0, 8, 2, 10, 4, 12, 6, 14);
    const Pack<8> t1 = __builtin_shufflevector(a, b, 1, 9, 3, 11, 5, 13, 7, 15);
    // x2 x3 xa2 xa3 x6 x7 xa6 xa7, and the same of y.
    const Pack<8> t2 = __builtin_shufflevector(c, d, 0, 8, 2, 10, 4, 12, 6, 14);
    const Pack<8> t3 = __builtin_shufflevector(c, d, 1, 9, 3, 11, 5, 13, 7, 15);
    x = __builtin_shufflevector(t0, t2, 0, 1, 8, 9, 4, 5, 12, 13);
    x_a2c = __builtin_shufflevector(t0, t2, 2, 3, 10, 11, 6, 7, 14, 15);
    y = __builtin_shufflevector(t1, t3, 0, 1, 8, 9, 4, 5, 12, 13);
    y_a2c = __builtin_shufflevector(t1, t3, 2, 3, 10, 11, 6, 7, 14, 15);
}

// The start of one sample of every lane: planet 2's position (X2, Y2) and
// its distances D2 from the particle and D12 from planet 1, whose square
// roots take the longest of a sample's operations.
template <int W>
struct SampleStart {
    Pack<W> X2, Y2, x2_a2c, y2_a2c;
    Pack<W> D2, D12;
};

// Lane q's positions of one planet-1 longitude: lane[q][n] for n < |k2|.
using LaneEntries = const PlanetTwoPosition* const*;

// Sample n of lane q at lane[q][n], with planet 1 at `o`.
template <int W>
[[gnu::always_inline]] inline void start_sample(const ParticleTerms& p, const PlanetOneTerms& o,
                                                LaneEntries lane, std::size_t n,
                                                SampleStart<W>& s) {
    transpose([lane, n](int q) { return lane[q] + n; }, s.X2, s.Y2, s.x2_a2c, s.y2_a2c);
    square_root<W>((s.X2 - p.x) * (s.X2 - p.x) + (s.Y2 - p.y) * (s.Y2 - p.y) + p.z_sq, s.D2);
    square_root<W>((s.X2 - o.x1) * (s.X2 - o.x1) + (s.Y2 - o.y1) * (s.Y2 - o.y1), s.D12);
}

// Adds the two summands of a started sample of every lane to `sum`, in
// order.
template <int W>
[[gnu::always_inline]] inline void finish_sample(const ParticleTerms& p, const PlanetOneTerms& o,
                                                 const PairTerms& g, double a2_fifth,
                                                 const SampleStart<W>& s, Pack<W>& sum) {
    using P = Pack<W>;
    const P& X2 = s.X2;
    const P& Y2 = s.Y2;
    const P c2 = X2 * p.x + Y2 * p.y;
    const P D2_cube = s.D2 * s.D2 * s.D2;
    // (X2 - X) / D^3 is exactly -((X - X2) / D^3): IEEE subtraction and
    // division round symmetrically. Only the sign of a zero quotient can
    // differ, and that zero is then added to a non-zero term (X2 / a2^3,
    // X1 / a1^3 never vanish; Y2 / a2^3 and Y1 / a1^3 do only where their
    // zero products meet a positive zero), so every sum keeps its bits while
    // four divisions are saved.
    const P qx = (p.x - X2) / D2_cube;
    const P qy = (p.y - Y2) / D2_cube;
    const P G2x = qx - p.x_a2c + 3.0 * X2 * c2 / a2_fifth;
    const P G2y = qy - p.y_a2c + 3.0 * Y2 * c2 / a2_fifth;
    const P H2x = -qx - s.x2_a2c;
    const P H2y = -qy - s.y2_a2c;
    const P H2z = p.minus_z / D2_cube;
    const P D12_cube = s.D12 * s.D12 * s.D12;
    const P px = (X2 - o.x1) / D12_cube;
    const P py = (Y2 - o.y1) / D12_cube;
    const P F12x = px - s.x2_a2c;
    const P F12y = py - s.y2_a2c;
    const P F21x = -px - o.x1_a1c;
    const P F21y = -py - o.y1_a1c;
    sum = sum + (G2y * F21y + G2x * F21x + g.g1x * F12x + g.g1y * F12y);
    sum = sum + 2.0 * (H2z * g.h1z + H2y * g.h1y + H2x * g.h1x);
}

// The samples n = 0 .. width - 1 of one (i, l), lane q's positions at
// lane[q][0 .. width - 1].
template <int W>
[[gnu::always_inline]] inline void add_samples(const ParticleTerms& p, const PlanetOneTerms& o,
                                               const PairTerms& g, double a2_fifth,
                                               LaneEntries lane, std::size_t width,
                                               Pack<W>& sum) {
    for (std::size_t n = 0; n < width; ++n) {
        SampleStart<W> s;
        start_sample<W>(p, o, lane, n, s);
        finish_sample<W>(p, o, g, a2_fifth, s, sum);
    }
}

// Every sample of one mean anomaly i, l = 0 .. N - 1 and n = 0 .. count - 1
// in the method's order, lane q's positions at found[l * W + q][0 .. count -
// 1]. Each sample is started before the one before it is finished: written
// in that order, the processor has the next square roots under way while the
// divisions of the current sample wait. Written sample after sample it
// overlaps them less (3 to 5 % slower on a Zen 3; starting two samples
// ahead is slower again). The sums are added in the same order, so the bits
// are the same.
template <int W, std::size_t fixed>
[[gnu::always_inline]] inline void add_row(const ParticleTerms& p, const PlanetOneTerms* planet_one,
                                           const PairTerms* pairs, double a2_fifth,
                                           const PlanetTwoPosition* const* found,
                                           std::size_t samples, std::size_t count,
                                           Pack<W>& sum) {
    const std::size_t width = fixed != 0 ? fixed : count;
    SampleStart<W> current;
    start_sample<W>(p, planet_one[0], found, 0, current);
    for (std::size_t l = 0; l < samples; ++l) {
        for (std::size_t n = 0; n < width; ++n) {
            const bool last_of_l = n + 1 == width;
            if (last_of_l && l + 1 == samples) {
                finish_sample<W>(p, planet_one[l], pairs[l], a2_fifth, current, sum);
                return;
            }
            const std::size_t next_l = last_of_l ? l + 1 : l;
            SampleStart<W> next;
            start_sample<W>(p, planet_one[next_l], found + next_l * W, last_of_l ? 0 : n + 1,
                            next);
            finish_sample<W>(p, planet_one[l], pairs[l], a2_fifth, current, sum);
            current = next;
        }
    }
}

// Lane q's memo entries of a row that the row memo holds: the positions of
// planet 2 for every lambda1, asked of the processor as they are read.
template <int W>
[[gnu::always_inline]] inline void read_row(const SineCosineMemo::Reader& reader,
                                            const std::uint32_t* row, std::size_t samples, int q,
                                            const PlanetTwoPosition** found) {
    for (std::size_t l = 0; l < samples; ++l) {
        const PlanetTwoPosition* positions = reader.at(row[l]);
        found[l * W + static_cast<std::size_t>(q)] = positions;
        reader.prefetch(positions);
    }
}

// Lane q's memo entries looked up base by base, each base's slot fetched
// `ahead` lambda1 before its look-up. When the lane has claimed its row in
// the row memo, the entries are written to it too. Returns whether the memo
// keeps every base of the row.
template <int W>
[[gnu::always_inline]] inline bool look_up_row(const SineCosineMemo::Reader& reader,
                                               const std::uint64_t* bits,
                                               const std::uint64_t* slots, std::size_t samples,
                                               int q, const PlanetTwoPosition** found,
                                               std::uint32_t* claimed_row) {
    constexpr std::size_t ahead = 16;
    const auto lane = static_cast<std::size_t>(q);
    for (std::size_t l = 0; l < std::min(ahead, samples); ++l) {
        reader.prefetch(slots[l * W + lane]);
    }
    bool all_kept = true;
    for (std::size_t l = 0; l < samples; ++l) {
        if (l + ahead < samples) {
            reader.prefetch(slots[(l + ahead) * W + lane]);
        }
        const PlanetTwoPosition* positions =
            reader.find(bits[l * W + lane], slots[l * W + lane]);
        found[l * W + lane] = positions;
        reader.prefetch(positions);
        all_kept &= positions != nullptr;
        if (claimed_row != nullptr && positions != nullptr) {
            claimed_row[l] = reader.index_of(positions);
        }
    }
    return all_kept;
}

// Planet 2's base longitudes of one mean anomaly, lane by lane, brought into
// [0, 2 pi], with their bits and home slots.
template <int W, bool by_reciprocal>
[[gnu::always_inline]] inline void fill_bases(const PlanetTwoInputs& in, const SineCosineMemo& memo,
                                              const Pack<W>& lead_i, KernelScratch& scratch) {
    const std::size_t samples = static_cast<std::size_t>(in.samples);
    const double k2 = in.k2;
    const double k2_reciprocal = 1.0 / in.k2;
    double* const bases = scratch.bases.data();
    for (std::size_t l = 0; l < samples; ++l) {
        const Pack<W> d = lead_i - in.k1_lambda1[l];
        store<W>(by_reciprocal ? d * k2_reciprocal : d / k2, bases + l * W);
    }
    reduce_to_turn<W>(bases, samples, in.two_pi);
    for (std::size_t l = 0; l < samples; ++l) {
        Pack<W> base;
        load<W>(bases + l * W, base);
        const Bits<W> bits = reinterpret_cast<Bits<W>>(base);
        Bits<W> slots;
        memo.find_slots<typename Vectors<W>::Words>(bits, slots);
        __builtin_memcpy(scratch.bits.data() + l * W, &bits, sizeof bits);
        __builtin_memcpy(scratch.slots.data() + l * W, &slots, sizeof slots);
    }
}

bool cancelled(const PlanetTwoInputs& in) {
    return in.cancelled != nullptr && in.cancelled->load(std::memory_order_relaxed);
}

// The samples of one mean anomaly where the memo did not keep some bases:
// those are filled on the spot, `spot` positions at a time, each with its
// sine and cosine. That takes far longer than a row of kept bases (seconds
// for N = 2000 and |k2| = 1000 on a busy machine), so the cancellation is
// checked before every planet-1 longitude too. Returns false once it is
// set, with the sum unfinished.
template <int W>
[[gnu::always_inline]] inline bool add_filled_row(const PlanetTwoInputs& in, SineCosineMemo& memo,
                                                  const ParticleTerms& particle,
                                                  const PairTerms* pairs, KernelScratch& scratch,
                                                  Pack<W>& sum) {
    const std::size_t samples = static_cast<std::size_t>(in.samples);
    const std::size_t count = memo.count();
    constexpr std::size_t spot = KernelScratch::spot;
    PlanetTwoPosition* const filled = scratch.filled.data();
    for (std::size_t l = 0; l < samples; ++l) {
        if (cancelled(in)) [[unlikely]] {
            return false;
        }
        for (std::size_t n0 = 0; n0 < count; n0 += spot) {
            const std::size_t width = std::min(spot, count - n0);
            const PlanetTwoPosition* part[W];
            for (int q = 0; q < W; ++q) {
                const std::size_t at = l * W + static_cast<std::size_t>(q);
                if (scratch.found[at] != nullptr) {
                    part[q] = scratch.found[at] + n0;
                } else {
                    PlanetTwoPosition* lane_filled = filled + static_cast<std::size_t>(q) * spot;
                    memo.fill(scratch.bits[at], n0, width, lane_filled);
                    part[q] = lane_filled;
                }
            }
            add_samples<W>(particle, in.planet_one[l], pairs[l], in.a2_fifth, part, width, sum);
        }
    }
    return true;
}

// The kernel for one way of dividing by k2: when |k2| is a power of two,
// x / k2 is exactly x * (1 / k2) (both are the correctly rounded value of the
// same real number), and the multiplication is far cheaper.
// `fixed`: |k2| when the kernel is built for that one value, else 0.
template <int W, bool by_reciprocal, std::size_t fixed>
[[gnu::always_inline]] inline void add_terms(const PlanetTwoInputs& in, SineCosineMemo& memo,
                                             PositionRowMemo& rows, KernelScratch& scratch,
                                             const double* lead_lanes, double* sums) {
    const std::size_t samples = static_cast<std::size_t>(in.samples);
    const std::size_t count = fixed != 0 ? fixed : memo.count();
    const SineCosineMemo::Reader reader(memo);
    Pack<W> lead;
    Pack<W> sum;
    load<W>(lead_lanes, lead);
    load<W>(sums, sum);
    const PlanetTwoPosition** const found = scratch.found.data();
    for (std::size_t i = 0; i < samples; ++i) {
        if (cancelled(in)) [[unlikely]] {
            return;
        }
        // The rows of the lanes, from the row memo or base by base, then the
        // sums.
        const ParticleTerms& particle = in.particle[i];
        const Pack<W> lead_i = lead - particle.k0_lambda;
        const Bits<W> lead_bits = reinterpret_cast<Bits<W>>(lead_i);
        PositionRowMemo::Row row[W];
        bool bases_needed = false;
        for (int q = 0; q < W; ++q) {
            row[q] = rows.find(lead_bits[q]);
            bases_needed |= row[q].found == nullptr;
        }
        if (bases_needed) {
            fill_bases<W, by_reciprocal>(in, memo, lead_i, scratch);
        }
        bool all_kept = true;
        for (int q = 0; q < W; ++q) {
            if (row[q].found != nullptr) {
                read_row<W>(reader, row[q].found, samples, q, found);
                continue;
            }
            const bool kept = look_up_row<W>(reader, scratch.bits.data(), scratch.slots.data(),
                                             samples, q, found, row[q].claimed);
            if (row[q].claimed != nullptr) {
                kept ? rows.publish(row[q], lead_bits[q]) : rows.abandon(row[q], lead_bits[q]);
            }
            all_kept &= kept;
        }
        const PairTerms* pairs = in.pairs + i * samples;
        if (all_kept) [[likely]] {
            add_row<W, fixed>(particle, in.planet_one, pairs, in.a2_fifth, found, samples, count,
                              sum);
        } else if (!add_filled_row<W>(in, memo, particle, pairs, scratch, sum)) {
            return;
        }
    }
    store<W>(sum, sums);
}

// Planet 1's gradient terms of one row: the pairs (i, l), l = 0 .. N - 1.
// Four lambda1 side by side, the last few one by one, each formula as the
// method writes it.
[[gnu::always_inline]] inline void pair_row(const ParticleTerms& p, const PlanetOneTerms* planet_one,
                                            std::size_t samples, double a1, PairTerms* out) {
    using P = Pack<4>;
    const double a1_cube = a1 * a1 * a1;
    const double a1_fifth = a1 * a1 * (a1 * a1) * a1;
    const double x_a1c = p.x / a1_cube;
    const double y_a1c = p.y / a1_cube;
    std::size_t l = 0;
    for (; l + 4 <= samples; l += 4) {
        P X1, Y1, x1_a1c, y1_a1c;
        transpose([planet_one, l](int q) { return planet_one + l + static_cast<std::size_t>(q); },
                  X1, Y1, x1_a1c, y1_a1c);
        P D1;
        square_root<4>((X1 - p.x) * (X1 - p.x) + (Y1 - p.y) * (Y1 - p.y) + p.z_sq, D1);
        const P c1 = X1 * p.x + Y1 * p.y;
        const P D1_cube = D1 * D1 * D1;
        const P g1x = (p.x - X1) / D1_cube - x_a1c + 3.0 * X1 * c1 / a1_fifth;
        const P g1y = (p.y - Y1) / D1_cube - y_a1c + 3.0 * Y1 * c1 / a1_fifth;
        const P h1x = (X1 - p.x) / D1_cube - x1_a1c;
        const P h1y = (Y1 - p.y) / D1_cube - y1_a1c;
        const P h1z = p.minus_z / D1_cube;
        for (int q = 0; q < 4; ++q) {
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

bool power_of_two(double v) {
    int exponent = 0;
    return std::frexp(std::abs(v), &exponent) == 0.5;
}

// Every build of the kernel: the lanes hold nothing but IEEE add, subtract,
// multiply, divide and square root, each formula in the method's order, so
// every lane rounds exactly as the scalar code would, whatever the width of
// the vectors that carry the lanes.
template <int W>
[[gnu::always_inline]] inline void run_kernel(const PlanetTwoInputs& in, SineCosineMemo& memo,
                                              PositionRowMemo& rows, KernelScratch& scratch,
                                              const double* lead, double* sums) {
    if (memo.count() == 1) {
        add_terms<W, true, 1>(in, memo, rows, scratch, lead, sums);
    } else if (memo.count() == 2) {
        add_terms<W, true, 2>(in, memo, rows, scratch, lead, sums);
    } else if (power_of_two(in.k2)) {
        add_terms<W, true, 0>(in, memo, rows, scratch, lead, sums);
    } else {
        add_terms<W, false, 0>(in, memo, rows, scratch, lead, sums);
    }
}

// One entry point per build. The x86-64 ones are compiled for their
// instruction sets here and chosen at run time (kernel_build_supported);
// every other processor has the baseline build alone, in its own
// instruction set.
void pairs_baseline(const ParticleTerms* particle, const PlanetOneTerms* planet_one,
                    std::size_t samples, double a1, PairTerms* pairs) {
    pair_rows(particle, planet_one, samples, a1, pairs);
}

void add_baseline(const PlanetTwoInputs& in, SineCosineMemo& memo, PositionRowMemo& rows,
                  KernelScratch& scratch, const double* lead, double* sums) {
    run_kernel<4>(in, memo, rows, scratch, lead, sums);
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) void pairs_avx2(const ParticleTerms* particle,
                                                const PlanetOneTerms* planet_one,
                                                std::size_t samples, double a1,
                                                PairTerms* pairs) {
    pair_rows(particle, planet_one, samples, a1, pairs);
}

__attribute__((target("avx2"))) void add_avx2(const PlanetTwoInputs& in, SineCosineMemo& memo,
                                              PositionRowMemo& rows, KernelScratch& scratch,
                                              const double* lead, double* sums) {
    run_kernel<4>(in, memo, rows, scratch, lead, sums);
}

__attribute__((target("avx2,avx512f"))) void add_avx512(const PlanetTwoInputs& in,
                                                        SineCosineMemo& memo,
                                                        PositionRowMemo& rows,
                                                        KernelScratch& scratch,
                                                        const double* lead, double* sums) {
    run_kernel<8>(in, memo, rows, scratch, lead, sums);
}
#endif

}  // namespace

void fill_pair_terms(KernelBuild build, const ParticleTerms* particle,
                     const PlanetOneTerms* planet_one, std::size_t samples, double a1,
                     PairTerms* pairs) {
#if defined(__x86_64__)
    if (build != KernelBuild::baseline) {
        pairs_avx2(particle, planet_one, samples, a1, pairs);
        return;
    }
#endif
    static_cast<void>(build);
    pairs_baseline(particle, planet_one, samples, a1, pairs);
}

void add_planet_two_terms(KernelBuild build, const PlanetTwoInputs& in, SineCosineMemo& memo,
                          PositionRowMemo& rows, KernelScratch& scratch, const double* lead,
                          double* sums) {
    if (scratch.samples() < static_cast<std::size_t>(in.samples)) {
        throw std::invalid_argument("the kernel's scratch is made for fewer samples than the grid's");
    }
#if defined(__x86_64__)
    if (build == KernelBuild::avx512) {
        add_avx512(in, memo, rows, scratch, lead, sums);
        return;
    }
    if (build == KernelBuild::avx2) {
        add_avx2(in, memo, rows, scratch, lead, sums);
        return;
    }
#endif
    static_cast<void>(build);
    add_baseline(in, memo, rows, scratch, lead, sums);
}

}  // namespace tbres
