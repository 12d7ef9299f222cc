#pragma once

#include <optional>
#include <span>
#include <vector>

#include "dynamics/critical_angle.hpp"
#include "dynamics/libration.hpp"
#include "dynamics/orbital_elements.hpp"
#include "dynamics/particle_integrator.hpp"
#include "dynamics/planet_system.hpp"
#include "core/planets.hpp"

namespace tbres {

// A body of a catalogue to integrate from its own epoch: its heliocentric
// osculating elements (ecliptic and equinox J2000, radians) at the TT Julian
// date `epoch`, and the critical angles to judge.
struct BodyAtEpoch {
    double epoch;
    OrbitalElements elements;
    std::vector<CriticalAngle> angles;
};

// What became of one body: one verdict per angle, in the angles' order, the
// mean of its sampled osculating a over the run (au), and with a run that
// keeps filtered series (IntegrationSettings::keep_filtered) each angle's
// filtered series (degrees) and the mean a over the same bins (au).
struct BodyOutcome {
    std::vector<AngleVerdict> verdicts;
    double a_mean = 0.0;
    std::vector<std::vector<double>> filtered;
    std::vector<double> filtered_a;

    friend bool operator==(const BodyOutcome&, const BodyOutcome&) = default;
};

// Each body's outcome, in the bodies' order.
using BodyVerdicts = std::vector<BodyOutcome>;

// Integrates bodies of a catalogue each from its epoch among the eight
// planets interacting and judges their angles. The planets at an epoch are
// fitted_solar_system()'s, the fit done once (for the table and the step)
// and each epoch reached from J2000 (moved_solar_system()), so every epoch
// comes from the same dynamics. The bodies of one epoch are integrated in
// one call of the integrator, sharing the planets' integration. A body's
// verdicts depend only on its elements, its epoch, the planets and the run,
// never on the other bodies judged with it, on their order or on the thread
// count.
class BodiesAtEpochs {
public:
    // Throws InvalidInput for a step fitted_solar_system() refuses.
    BodiesAtEpochs(const PlanetTable& planets, double step_years);

    // Whether these planets and step are the ones this was made for.
    bool fits(const PlanetTable& planets, double step_years) const;

    // The bodies' verdicts for a run of settings.years in steps of
    // settings.step_years (the step this was made for). poll as for
    // ParticleIntegrator::integrate. Throws InvalidInput for another step,
    // an epoch outside the ephemeris, or bad elements or angles.
    BodyVerdicts judge(ParticleIntegrator& integrator, std::span<const BodyAtEpoch> bodies,
                       const IntegrationSettings& settings,
                       const ParticleIntegrator::Poll& poll = {});

private:
    const PlanetSystem& planets_at(double epoch);

    PlanetTable table_;
    double step_years_;
    PlanetSystem at_j2000_;
    std::optional<double> epoch_;  // of at_epoch_
    std::optional<PlanetSystem> at_epoch_;
};

}  // namespace tbres
