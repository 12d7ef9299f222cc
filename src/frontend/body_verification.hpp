#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/planets.hpp"
#include "dynamics/orbital_elements.hpp"
#include "dynamics/particle_integrator.hpp"
#include "dynamics/planet_system.hpp"
#include "frontend/catalogue_body.hpp"
#include "frontend/result_row.hpp"
#include "frontend/run_settings.hpp"

namespace tbres::frontend {

// A body of a bodies run with its rows, waiting for its integration: its
// heliocentric osculating elements (ecliptic and equinox J2000, radians) at
// its epoch (TT Julian date).
struct BodyToIntegrate {
    double epoch;
    OrbitalElements elements;
    std::vector<ResultRow> rows;
};

// What an integration of a body needs that the catalogue may lack or give
// out of range, for a body inside the method's domain: "" when it has it,
// else e.g. "(1) Ceres has no epoch and no node: bodies --verify
// integrates each body from ...".
std::string missing_for_integration(const CatalogueBody& body);

// The body's place at its epoch, once missing_for_integration() passed it.
BodyToIntegrate body_to_integrate(const CatalogueBody& body);

// Integrates the bodies of a bodies run among the eight planets
// interacting (fitted_solar_system() at each body's epoch: the planets
// follow the ephemeris's mean motions to about 1e-6 of themselves; the fit
// is done once, and each epoch is reached by integrating from J2000), and
// judges the critical angle of each of a body's rows in the one integration
// of the body (LibrationCriterion: sampled every year, filtered by 20-year
// means, ten windows). The bodies of one epoch among those judged together
// are integrated together, so the planets' integration is shared by them.
// A body's verdicts depend only on its elements, its epoch and the run,
// never on the bodies integrated with it or the thread count.
class BodyVerification {
public:
    BodyVerification(const PlanetTable& planets, const BodyIntegration& run, unsigned threads);

    // Sets the body verdict of every row of the bodies.
    void judge(std::span<BodyToIntegrate> bodies);

    // The most bodies worth judging together on these threads.
    std::size_t batch_size() const { return batch_size_; }

private:
    const PlanetSystem& planets_at(double epoch);
    void judge_epoch(double epoch, std::span<BodyToIntegrate* const> bodies);

    const PlanetTable& table_;
    BodyIntegration run_;
    ParticleIntegrator integrator_;
    std::size_t batch_size_;
    std::optional<PlanetSystem> at_j2000_;
    std::optional<double> epoch_;  // of system_
    std::optional<PlanetSystem> system_;
};

}  // namespace tbres::frontend
