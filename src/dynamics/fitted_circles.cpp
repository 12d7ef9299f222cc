/*
 * Corrects the planets' starting speeds by repeated trial integrations. Each pass builds a new
 * system from the current starts, measures its mean motions and rescales the velocities for the
 * next pass.
 */
#include "dynamics/fitted_circles.hpp"

#include <vector>

#include "core/errors.hpp"
#include "core/floating_point_environment.hpp"
#include "dynamics/orbital_elements.hpp"
#include "dynamics/planet_mean_motions.hpp"

namespace tbres {

PlanetSystem fitted_circles(const PlanetTable& table, std::span<const std::int32_t> numbers,
                            double step_years) {
    const DefaultFloatingPoint environment;
    if (table.central_mass() != 1.0) {
        throw InvalidInput("interacting planets are integrated about one solar mass, not the " +
                           table.system().name + " system's central mass");
    }
    const PlanetSystem circles = PlanetSystem::circular(table, numbers, PlanetMotion::interacting);
    std::vector<SystemPlanet> planets(circles.planets().begin(), circles.planets().end());
    for (int pass = 0; pass < circles_fit_passes; ++pass) {
        const std::vector<double> got =
            mean_motions(PlanetSystem(PlanetMotion::interacting, planets), circles_fit_years,
                         step_years);
        for (std::size_t j = 0; j < planets.size(); ++j) {
            // The target stays the same in every pass, since the loop rewrites only
            // start.velocity.
            const double wanted = planets[j].mean_motion;
            // A motion measured 0.3% too fast multiplies the velocity by 1.001.
            planets[j].start.velocity =
                (1.0 + (got[j] - wanted) / (3.0 * wanted)) * planets[j].start.velocity;
        }
    }
    for (SystemPlanet& p : planets) {
        // Done after the last pass because the angles depend on the final velocities; the 1.0
        // relies on the central mass check above.
        p.longitude = orbit_angles(1.0 + p.gm, p.start).mean_longitude;
    }
    return PlanetSystem(PlanetMotion::interacting, std::move(planets));
}

}  // namespace tbres
