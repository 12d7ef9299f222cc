#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "core/planets.hpp"
#include "core/resonance.hpp"
#include "dynamics/verification_grid.hpp"
#include "frontend/particle_computation.hpp"
#include "frontend/run_settings.hpp"
#include "frontend/verification_plan.hpp"
#include "frontend/verification_verdict.hpp"

namespace tbres::frontend {

// The resonance of `one` at its location.
Resonance located_resonance(const OneResonance& one);

// The particles of a grid: a_points x sigma_points.
std::size_t grid_particles(const VerificationSettings& settings);

// Where the particles of a widened grid (widened()) come from: those before
// `old_first` and from `old_end` on are new, those between are the first
// grid's particles in their order.
struct WidenedGrid {
    std::size_t old_first;
    std::size_t old_end;
};

// The middle of the widened plan `wide` that is the first grid of `narrow`.
WidenedGrid widened_grid(const VerificationPlan& narrow, const VerificationPlan& wide);

// A verification done: the plan it ran (widened when it was), every row of
// its grid in order, and the verdict on them.
struct VerifiedResonance {
    VerificationPlan plan;
    std::vector<VerificationRow> rows;
    VerificationVerdict verdict;
};

// Every particle of the plan's grid integrated on `computation` and judged;
// when librating particles start at the grid's first or last a and
// can_widen(plan), the grid is widened once and its new particles
// integrated too (its middle particles are the first grid's rows).
VerifiedResonance verify_resonance(ParticleComputation& computation, const PlanetTable& planets,
                                   const VerificationPlan& plan, unsigned threads,
                                   const ParticleComputation::Poll& poll = {});

// Whether a verdict's grid is to be widened: librators at its edge and a
// span that may widen.
bool should_widen(const VerificationPlan& plan, const VerificationVerdict& verdict);

// The critical angle of one particle of the grid over its run, filtered as
// its verdict saw it (see LibrationCriterion): one value in degrees in
// [0, 360) per filter length of the run, the mean direction of the samples
// in it. `row` is the particle's row of the verification (its starting
// osculating a is the one integrated), so the series is the run its row
// judged.
std::vector<double> filtered_angle(ParticleIntegrator& integrator, const PlanetTable& planets,
                                   const VerificationSettings& settings,
                                   const VerificationRow& row,
                                   const ParticleIntegrator::Poll& poll = {});

}  // namespace tbres::frontend
