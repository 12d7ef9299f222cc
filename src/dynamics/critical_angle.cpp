#include "dynamics/critical_angle.hpp"

#include <algorithm>
#include <string>

#include "core/errors.hpp"
#include "core/planets.hpp"

namespace tbres {

CriticalAngle resonance_angle(const Resonance& r) {
    const auto sum = static_cast<std::int64_t>(r.k0) + r.k1 + r.k2;
    if (is_two_body(r)) {
        return {r.k0, static_cast<std::int32_t>(-sum), 0, {{r.p1, r.k1}}};
    }
    return {r.k0, static_cast<std::int32_t>(-sum), 0, {{r.p1, r.k1}, {r.p2, r.k2}}};
}

void check_angle(const CriticalAngle& angle) {
    std::int64_t sum = std::int64_t{angle.mean_longitude} + angle.perihelion + angle.node;
    bool any = angle.mean_longitude != 0 || angle.perihelion != 0 || angle.node != 0;
    for (std::size_t i = 0; i < angle.planets.size(); ++i) {
        const PlanetTerm& term = angle.planets[i];
        if (term.planet < 1 || term.planet > static_cast<std::int32_t>(max_companions)) {
            throw InvalidInput("critical angle: planet " + std::to_string(term.planet) +
                               " does not exist: planets are numbered 1 to " +
                               std::to_string(max_companions));
        }
        const auto same = [&](const PlanetTerm& t) { return t.planet == term.planet; };
        if (std::any_of(angle.planets.begin(), angle.planets.begin() + static_cast<long>(i), same)) {
            throw InvalidInput("critical angle: planet " + std::to_string(term.planet) +
                               " appears twice");
        }
        sum += term.coefficient;
        any = any || term.coefficient != 0;
    }
    if (!any) {
        throw InvalidInput("critical angle: every coefficient is 0");
    }
    if (sum != 0) {
        throw InvalidInput("critical angle: the coefficients sum to " + std::to_string(sum) +
                           ", not 0 (an angle must not depend on the direction longitudes are "
                           "measured from)");
    }
}

BoundAngle bind_angle(const CriticalAngle& angle, std::span<const std::int32_t> system_planets) {
    check_angle(angle);
    BoundAngle bound{angle.mean_longitude, angle.perihelion, angle.node, {}};
    for (const PlanetTerm& term : angle.planets) {
        const auto at = std::find(system_planets.begin(), system_planets.end(), term.planet);
        if (at == system_planets.end()) {
            throw InvalidInput("critical angle: planet " + std::to_string(term.planet) +
                               " is not one of the integrated planets");
        }
        bound.planets.emplace_back(static_cast<std::size_t>(at - system_planets.begin()),
                                   term.coefficient);
    }
    return bound;
}

double angle_value(const BoundAngle& angle, const OrbitAngles& body,
                   std::span<const double> planet_longitudes) {
    double value = angle.mean_longitude * body.mean_longitude + angle.perihelion * body.perihelion +
                   angle.node * body.node;
    for (const auto& [place, coefficient] : angle.planets) {
        value += coefficient * planet_longitudes[place];
    }
    return wrap_angle(value);
}

}  // namespace tbres
