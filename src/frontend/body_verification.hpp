#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/planets.hpp"
#include "dynamics/bodies_at_epochs.hpp"
#include "dynamics/orbital_elements.hpp"
#include "dynamics/particle_integrator.hpp"
#include "catalogue/catalogue_body.hpp"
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
std::string missing_for_integration(const catalogue::CatalogueBody& body);

// The body's place at its epoch, once missing_for_integration() passed it.
BodyToIntegrate body_to_integrate(const catalogue::CatalogueBody& body);

// The body with the critical angle of each of its rows, to be judged.
BodyAtEpoch body_at_epoch(const BodyToIntegrate& body);

// The run of each body, keeping each angle's filtered series when asked.
IntegrationSettings integration_settings(const BodyIntegration& run, bool keep_filtered = false);

// The series of angle `angle` of a body's outcome of a run that kept them,
// with the times of its bins.
std::shared_ptr<const AngleSeries> angle_series(const BodyOutcome& outcome, std::size_t angle,
                                                const IntegrationSettings& run);

}  // namespace tbres::frontend
