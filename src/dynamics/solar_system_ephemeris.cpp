#include "dynamics/solar_system_ephemeris.hpp"

#include <erfa.h>
#include <erfam.h>

#include <cmath>
#include <string>

#include "core/constants.hpp"
#include "core/errors.hpp"
#include "core/floating_point_environment.hpp"
#include "core/value_text.hpp"

namespace tbres {

namespace {

// The J2000 obliquity of the ecliptic (IAU 1976), radians.
const double obliquity = 84381.448 * ERFA_DAS2R;

Vector3 to_ecliptic(const double (&equatorial)[3]) {
    const double c = std::cos(obliquity);
    const double s = std::sin(obliquity);
    return {equatorial[0], c * equatorial[1] + s * equatorial[2],
            -s * equatorial[1] + c * equatorial[2]};
}

}  // namespace

std::array<StateVector, 8> planet_states_at(double epoch) {
    const DefaultFloatingPoint environment;
    if (!(epoch >= ephemeris_first_date && epoch <= ephemeris_last_date)) {
        throw InvalidInput("epoch JD " + shortest_text(epoch) +
                           " is outside the planets' ephemeris: JD 2086295 to 2816795 (TT), "
                           "the years 1000 to 3000");
    }
    std::array<StateVector, 8> states{};
    for (int planet = 1; planet <= 8; ++planet) {
        double pv[2][3];
        // Split as the ephemeris prefers: J2000 and the days from it.
        const int status = eraPlan94(ERFA_DJ00, epoch - ERFA_DJ00, planet, pv);
        if (status != 0) {
            throw InvalidInput("the planets' ephemeris failed for planet " +
                               std::to_string(planet) + " at JD " + shortest_text(epoch) +
                               " (status " + std::to_string(status) + ")");
        }
        StateVector& s = states[static_cast<std::size_t>(planet - 1)];
        s.position = to_ecliptic(pv[0]);
        s.velocity = (1.0 / gaussian_constant) * to_ecliptic(pv[1]);
    }
    return states;
}

}  // namespace tbres
