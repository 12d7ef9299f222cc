#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/planet_two_terms.hpp"
#include "core/planets.hpp"
#include "core/strength_args.hpp"
#include "core/strength_grid.hpp"

namespace tbres {

// The strength computation of one resonance split for parallel work. prepare()
// does everything that does not depend on the critical angle sigma: the N
// particle positions (with their N solver calls), planet 1's N positions and
// the planet-1 gradient terms of all N x N (M, lambda1) pairs.
// rho_samples() then computes rho at a run of consecutive sigma samples from
// those tables; it writes only to the memos of planet 2's positions, which
// are safe for concurrent use, so any thread may compute any samples in any
// order. The results are those of the method's straight loops to the last
// bit.
// The tables are allocated once, by the constructor, for its grid, and reused
// by every prepare(): nothing is allocated per resonance or per sample.
// Example (Jupiter-Saturn, k = (1, -2, -1), e = 0.3, i = 35 deg, w = 127 deg,
// a = 2.90 au, the default grid): sample 0 (sigma 0) about 7.28e-3, sample 34
// (sigma 340 deg) about 7.42e-3.
class StrengthPlan {
public:
    // Samples that the fastest kernel this processor runs computes side by
    // side: a good length for a run of rho_samples(), which takes up to
    // max_kernel_lanes.
    static int samples_per_call() { return kernel_lanes(best_kernel_build()); }

    // The most memory a plan for `grid` holds: its pair table and its memos,
    // full. About 25 MB on the method's grid.
    static std::size_t memory_bytes(const StrengthGrid& grid);

    // Throws InvalidInput for a grid outside StrengthGrid's bounds.
    explicit StrengthPlan(const StrengthGrid& grid = StrengthGrid{});
    ~StrengthPlan();
    StrengthPlan(StrengthPlan&&) noexcept;
    StrengthPlan& operator=(StrengthPlan&&) noexcept;
    StrengthPlan(const StrengthPlan&) = delete;
    StrengthPlan& operator=(const StrengthPlan&) = delete;

    const StrengthGrid& grid() const;

    // Runs the samples with the kernel built for `build` (which the processor
    // must support) instead of the one its features pick; for tests, which
    // check that every build gives the same bits.
    void use_kernel_build(KernelBuild build);

    // Fills the tables for one resonance; the planet table is read here only.
    // No rho_samples() may run meanwhile.
    void prepare(const PlanetTable& planets, const StrengthArgs& args);

    // rho(sigma) for samples j = first .. first + count - 1, where
    // 0 <= first, first + count <= grid().sigma_samples and
    // 1 <= count <= max_kernel_lanes, sigma = j / S * 360 degrees, written
    // to rho[0 .. count - 1]. Safe from several threads at once, each with
    // a scratch of its own made for the grid's samples. When `cancelled` is
    // given and is set meanwhile, the call returns within one mean anomaly's
    // work and rho holds nothing of use.
    void rho_samples(int first, int count, double* rho, KernelScratch& scratch,
                     const std::atomic<bool>* cancelled = nullptr);

    // rho(sigma) of sample j alone.
    double rho_sample(int j, KernelScratch& scratch);

    // Failed solver calls among the method's S x N (S times the failures
    // among the N distinct mean anomalies).
    std::int64_t kepler_failures() const;

    // The tables, defined beside the code that fills and reads them.
    struct Tables;

private:
    std::unique_ptr<Tables> tables_;
};

}  // namespace tbres
