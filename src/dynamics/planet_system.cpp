#include "dynamics/planet_system.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/errors.hpp"
#include "core/floating_point_environment.hpp"
#include "dynamics/nbody_units.hpp"
#include "dynamics/orbital_elements.hpp"
#include "dynamics/solar_system_ephemeris.hpp"

namespace tbres {

namespace {

SystemPlanet table_planet(const Planet& p, double central_gm) {
    SystemPlanet s{};
    s.number = p.number;
    s.gm = planet_gm(p);
    s.hill_radius = hill_radius(p, central_gm);
    s.radius = p.a;
    s.mean_motion = p.mean_motion;
    return s;
}

bool finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void check_planet(const SystemPlanet& p) {
    const std::string name = "planetary system: planet " + std::to_string(p.number);
    if (!(std::isfinite(p.gm) && p.gm >= 0.0 && std::isfinite(p.hill_radius) &&
          p.hill_radius >= 0.0)) {
        throw InvalidInput(name + " needs a finite mass and Hill radius, not below 0");
    }
    if (!(std::isfinite(p.radius) && p.radius > 0.0 && std::isfinite(p.mean_motion) &&
          std::isfinite(p.longitude))) {
        throw InvalidInput(name + " needs a finite radius above 0, mean motion and longitude");
    }
    if (!finite(p.start.position) || !finite(p.start.velocity)) {
        throw InvalidInput(name + " needs a finite starting position and velocity");
    }
}

}  // namespace

PlanetSystem::PlanetSystem(PlanetMotion motion, std::vector<SystemPlanet> planets,
                           double central_gm)
    : motion_(motion), central_gm_(central_gm), planets_(std::move(planets)) {
    if (planets_.empty()) {
        throw InvalidInput("a planetary system needs at least one planet");
    }
    if (!(std::isfinite(central_gm_) && central_gm_ > 0.0)) {
        throw InvalidInput("planetary system: the central mass must be finite and above 0");
    }
    if (motion_ == PlanetMotion::interacting && central_gm_ != 1.0) {
        throw InvalidInput("planetary system: interacting planets move about the Sun only "
                           "(central mass 1); a central mass of " +
                           std::to_string(central_gm_) + " takes fixed circles");
    }
    for (const SystemPlanet& p : planets_) {
        check_planet(p);
        if (std::find(numbers_.begin(), numbers_.end(), p.number) != numbers_.end()) {
            throw InvalidInput("planetary system: planet " + std::to_string(p.number) +
                               " appears twice");
        }
        numbers_.push_back(p.number);
    }
}

PlanetSystem PlanetSystem::circular(const PlanetTable& table,
                                    std::span<const std::int32_t> numbers, PlanetMotion motion,
                                    std::span<const double> longitudes) {
    const DefaultFloatingPoint environment;
    if (!longitudes.empty() && longitudes.size() != numbers.size()) {
        throw InvalidInput("planetary system: " + std::to_string(longitudes.size()) +
                           " starting longitudes for " + std::to_string(numbers.size()) +
                           " planets");
    }
    std::vector<SystemPlanet> planets;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        SystemPlanet p = table_planet(table.planet(numbers[i]), table.central_mass());
        p.longitude = longitudes.empty() ? 0.0 : longitudes[i];
        const double c = std::cos(p.longitude);
        const double s = std::sin(p.longitude);
        const double speed = p.mean_motion * p.radius;
        p.start = {{p.radius * c, p.radius * s, 0.0}, {-speed * s, speed * c, 0.0}};
        planets.push_back(p);
    }
    return PlanetSystem(motion, std::move(planets), table.central_mass());
}

PlanetSystem PlanetSystem::solar_system(const PlanetTable& table, double epoch) {
    if (table.count() != 8 || table.central_mass() != 1.0) {
        throw InvalidInput("planetary system: the ephemeris holds the eight planets about the "
                           "Sun, not the " + std::to_string(table.count()) +
                           " companions of '" + table.system().name + "'");
    }
    const std::array<StateVector, 8> states = planet_states_at(epoch);
    const DefaultFloatingPoint environment;
    std::vector<SystemPlanet> planets;
    for (std::int32_t number = 1; number <= table.count(); ++number) {
        SystemPlanet p = table_planet(table.planet(number), table.central_mass());
        p.start = states[static_cast<std::size_t>(number - 1)];
        p.longitude = orbit_angles(1.0 + p.gm, p.start).mean_longitude;
        planets.push_back(p);
    }
    return PlanetSystem(PlanetMotion::interacting, std::move(planets));
}

std::optional<std::size_t> PlanetSystem::place_of(std::int32_t number) const {
    const auto at = std::find(numbers_.begin(), numbers_.end(), number);
    if (at == numbers_.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(at - numbers_.begin());
}

}  // namespace tbres
