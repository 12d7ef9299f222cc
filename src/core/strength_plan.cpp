#include "core/strength_plan.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "core/constants.hpp"
#include "core/ellipse_points.hpp"
#include "core/planet_two_terms.hpp"
#include "core/position_row_memo.hpp"
#include "core/sine_cosine_memo.hpp"

namespace tbres {

namespace {

// The memo's slots for a grid: distinct base longitudes grow about as
// N^2 * S, from 25 000 to 65 000 on the method's grid, which has 2^17.
int memo_slot_bits(const StrengthGrid& g) {
    const double scale = static_cast<double>(g.samples) * g.samples * g.sigma_samples /
                         (180.0 * 180.0 * 36.0);
    const int bits =
        SineCosineMemo::default_slot_bits + static_cast<int>(std::ceil(std::log2(scale)));
    return std::clamp(bits, 12, SineCosineMemo::max_slot_bits);
}

// Rows the row memo has room for: one per mean anomaly and sigma sample, at
// most 8 MB of entries (4.7 MB on the method's grid, where about half the
// rows are repeats).
std::size_t memo_rows(const StrengthGrid& g) {
    const auto n = static_cast<std::size_t>(g.samples);
    const std::size_t most = (std::size_t{8} << 20) / (n * sizeof(std::uint32_t));
    return std::min(n * static_cast<std::size_t>(g.sigma_samples), most);
}

}  // namespace

struct StrengthPlan::Tables {
    explicit Tables(const StrengthGrid& g)
        : grid(g),
          n(static_cast<std::size_t>(g.samples)),
          particle(n), planet_one(n), k1_lambda1(n), pairs(n * n), memo(memo_slot_bits(g)),
          rows(n, memo_rows(g)) {}

    StrengthGrid grid;
    std::size_t n;  // N, the samples of M and of lambda1 over one turn

    // Constants of the resonance.
    double k2 = 0.0;
    double abs_k2 = 0.0;
    std::int32_t k2_count = 0;
    double ksum_w = 0.0;  // (k0 + k1 + k2) * w
    double a2_fifth = 0.0;
    double mass_product = 0.0;  // m1 * m2 / M
    double scale = 0.0;         // 0.5 * a * a1 * a2 * (2 pi / k)^2 / 180^2
    std::int64_t failures = 0;

    // One entry per mean anomaly M (index i), per planet-1 longitude lambda1
    // (index l), and per pair (M, lambda1) at i * N + l.
    std::vector<ParticleTerms> particle;
    std::vector<PlanetOneTerms> planet_one;
    std::vector<double> k1_lambda1;  // k1 * lambda1
    std::vector<PairTerms> pairs;

    // Planet 2's longitude offsets n * 2 pi / |k2|, one per n < |k2|.
    std::vector<double> offsets;

    // Planet 2's positions by longitude, and whole rows of them by lead,
    // shared by the threads of a resonance.
    SineCosineMemo memo;
    PositionRowMemo rows;

    // The kernel's build.
    KernelBuild build = best_kernel_build();
};

namespace {

// The particle's N positions on its ellipse (visit_ellipse_points()) with
// the per-M terms planet 2 needs. Returns how many of the N Kepler
// solutions failed.
std::int64_t fill_particle(StrengthPlan::Tables& t, const StrengthArgs& args, double a2_cube) {
    return visit_ellipse_points(
        args, t.grid.samples, [&](std::int32_t i, const EllipsePoint& p) {
            const double z = 0.0 - p.z;
            t.particle[static_cast<std::size_t>(i)] = ParticleTerms{
                p.x, p.y, z, z * z, p.x / a2_cube, p.y / a2_cube, args.k0 * p.lambda};
        });
}

// Planet 1's N positions on its circle of radius a1, lambda1 = 0, h, ...,
// (N - 1) h built by repeated addition.
void fill_planet_one(StrengthPlan::Tables& t, double a1, double k1) {
    const double h = two_pi / static_cast<double>(t.grid.samples);
    const double a1_cube = a1 * a1 * a1;
    double lambda1 = -h;
    for (std::size_t l = 0; l < t.n; ++l) {
        lambda1 = lambda1 + h;
        const double X1 = a1 * std::cos(lambda1);
        const double Y1 = a1 * std::sin(lambda1);
        t.planet_one[l] = PlanetOneTerms{X1, Y1, X1 / a1_cube, Y1 / a1_cube};
        t.k1_lambda1[l] = k1 * lambda1;
    }
}

// Planet 2's longitude offsets n * 2 pi / |k2|, n = 0 .. count - 1.
void fill_offsets(StrengthPlan::Tables& t) {
    t.offsets.resize(static_cast<std::size_t>(std::max(t.k2_count, 0)));
    for (std::size_t n = 0; n < t.offsets.size(); ++n) {
        t.offsets[n] = static_cast<double>(n) * two_pi / t.abs_k2;
    }
}

PlanetTwoInputs planet_two_inputs(const StrengthPlan::Tables& t,
                                  const std::atomic<bool>* cancelled) {
    return PlanetTwoInputs{t.grid.samples,      two_pi,            t.k2,
                           t.a2_fifth,          t.particle.data(), t.planet_one.data(),
                           t.k1_lambda1.data(), t.pairs.data(),    cancelled};
}

}  // namespace

std::size_t StrengthPlan::memory_bytes(const StrengthGrid& grid) {
    const auto n = static_cast<std::size_t>(grid.samples);
    return n * n * sizeof(PairTerms) + SineCosineMemo::capacity_bytes(memo_slot_bits(grid)) +
           PositionRowMemo::capacity_bytes(n, memo_rows(grid));
}

StrengthPlan::StrengthPlan(const StrengthGrid& grid) {
    check_grid(grid);
    tables_ = std::make_unique<Tables>(grid);
}
StrengthPlan::~StrengthPlan() = default;
StrengthPlan::StrengthPlan(StrengthPlan&&) noexcept = default;
StrengthPlan& StrengthPlan::operator=(StrengthPlan&&) noexcept = default;

const StrengthGrid& StrengthPlan::grid() const { return tables_->grid; }

void StrengthPlan::use_kernel_build(KernelBuild build) { tables_->build = build; }

void StrengthPlan::prepare(const PlanetTable& planets, const StrengthArgs& args) {
    Tables& t = *tables_;
    const double pi = two_pi * 0.5;
    const Planet& planet1 = planets.planet(args.p1);
    const Planet& planet2 = planets.planet(args.p2);
    const double a1 = planet1.a;
    const double a2 = planet2.a;
    const double ksum = args.k0 + args.k1 + args.k2;
    t.k2 = args.k2;
    t.abs_k2 = std::abs(args.k2);
    t.k2_count = static_cast<std::int32_t>(t.abs_k2);
    t.ksum_w = ksum * args.argper;
    t.a2_fifth = a2 * a2 * (a2 * a2) * a2;
    // How rho depends on the system. The averaged S (gradients of 1/distance
    // times accelerations per unit mass, G = 1) goes as length^-4, and the
    // second-order term it stands for is G m1 G m2 S tau^2 with the time
    // scale tau^2 = a a1 a2 / (G M), which the method writes as a a1 a2
    // (2 pi / k)^2 for the Sun, M = 1. With the central mass M (solar
    // masses) in its place,
    //   rho = 0.5 a a1 a2 (2 pi / k)^2 / 180^2 * m1 m2 / M * <S>,
    // the same bits for the Sun, since m1 m2 / 1 is m1 m2. So with every
    // mass (M, m1, m2) times c, rho is times c; with every distance (a, a1,
    // a2) times c, rho is divided by c. A power of two c scales every
    // product exactly, and rho with it, to the bit.
    t.mass_product = planet1.mass * planet2.mass / planets.central_mass();
    // 180 x 180 here is a normalisation of the method, whatever the grid.
    const double turn_per_k = (pi + pi) / gaussian_constant;
    t.scale = 0.5 * args.a * a1 * a2 * (turn_per_k * turn_per_k) / (180.0 * 180.0);
    t.failures = fill_particle(t, args, a2 * a2 * a2) * t.grid.sigma_samples;
    fill_planet_one(t, a1, args.k1);
    fill_pair_terms(t.build, t.particle.data(), t.planet_one.data(), t.n, a1, t.pairs.data());
    fill_offsets(t);
    t.memo.reset(a2, t.offsets);
    t.rows.reset();
}

namespace {

// The kernel's calls for a run of samples: as many lanes at a time as the
// plan's build computes, and a rest of four or fewer on the four-lane build
// (AVX2 beside AVX-512), so that no call computes more lanes than it needs.
KernelBuild build_for(KernelBuild build, int remaining) {
    return build == KernelBuild::avx512 && remaining <= kernel_lanes(KernelBuild::avx2)
               ? KernelBuild::avx2
               : build;
}

}  // namespace

void StrengthPlan::rho_samples(int first, int count, double* rho, KernelScratch& scratch,
                               const std::atomic<bool>* cancelled) {
    Tables& t = *tables_;
    const double S = static_cast<double>(t.grid.sigma_samples);
    const double N = static_cast<double>(t.grid.samples);
    for (int done = 0; done < count;) {
        const KernelBuild build = build_for(t.build, count - done);
        const int lanes = kernel_lanes(build);
        double lead[max_kernel_lanes];
        double sums[max_kernel_lanes] = {};
        for (int q = 0; q < lanes; ++q) {
            // Lanes past the last sample asked for repeat it; their sums are
            // dropped.
            const int j = first + done + std::min(q, count - done - 1);
            const double sigma = static_cast<double>(j) / S * 360.0 * degree;
            lead[q] = t.ksum_w + sigma;
        }
        if (t.k2_count > 0) {
            add_planet_two_terms(build, planet_two_inputs(t, cancelled), t.memo, t.rows, scratch,
                                 lead, sums);
        }
        for (int q = 0; q < std::min(lanes, count - done); ++q) {
            double sum = t.mass_product * sums[q];
            sum = sum / t.abs_k2 / (N * N);
            rho[done + q] = t.scale * sum;
        }
        done += lanes;
    }
}

double StrengthPlan::rho_sample(int j, KernelScratch& scratch) {
    double rho = 0.0;
    rho_samples(j, 1, &rho, scratch);
    return rho;
}

std::int64_t StrengthPlan::kepler_failures() const { return tables_->failures; }

}  // namespace tbres
