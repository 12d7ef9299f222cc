#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "core/planets.hpp"
#include "core/resonance.hpp"
#include "core/strength.hpp"
#include "dynamics/verification_grid.hpp"
#include "frontend/particle_computation.hpp"
#include "frontend/run_settings.hpp"

namespace tbres::frontend {

// The shortest calibration of a mean starting a (StartingA::mean): its
// trial runs last calibration_years, or the whole run when it is shorter.
inline constexpr double calibration_years = 500.0;

// The time scale of a verification whose shortest orbital period (years,
// shortest_period_years) is `shortest`: that period over one year, at most 1. The run's default step
// (0.05 years at scale 1) takes 20 steps over a period of a year; with
// periods shorter than that, as among satellites or close-in exoplanets,
// every time of the run (years, step, the angles' sampling and filter, the
// calibration) shrinks by this factor, so that a run resolves the same
// number of orbits. The Sun's planets beyond Venus with bodies beyond 1 au
// have scale 1.
// Example: Jupiter's Europa and Ganymede with a body at 0.0028 au (Io's
// distance): about 0.0048 (Io's period of 1.77 days).
double run_time_scale(double shortest);

// The shortest orbital period (years) among the planets of `pairs` (a
// two-body resonance's {P, 0} names one) and a
// massless body at `a_least` about the system's central mass.
double shortest_period_years(const PlanetTable& planets, std::span<const PlanetPair> pairs,
                             double a_least);

// The dynamics' settings of a verification of `resonance` (at its location)
// at `orbit`: the grid and run of `options`, node 0, starting from the mean
// a; the a span when not given is default_a_span() for the planet model.
// Throws InvalidInput where check_verification() refuses the settings, and
// for a default a span that is not finite (a strength that is not), before
// anything is integrated; the second form's refusal then asks for --a-span.
VerificationSettings verification_settings(const PlanetTable& planets, const Resonance& resonance,
                                           const Orbit& orbit, const NbodyOptions& options);

VerificationSettings verification_settings(const PlanetTable& planets,
                                           const VerifySettings& settings);

// The resonance of `one` at its location.
Resonance located_resonance(const OneResonance& one);

// The particles of a grid: a_points x sigma_points.
std::size_t grid_particles(const VerificationSettings& settings);

// Every particle of the verification integrated on `computation` and
// summarised (summarise()).
VerificationSummary verify_resonance(ParticleComputation& computation, const PlanetTable& planets,
                                     const VerificationSettings& settings, unsigned threads,
                                     const ParticleComputation::Poll& poll = {});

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
