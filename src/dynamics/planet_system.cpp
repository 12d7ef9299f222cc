#include "planet_system.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "errors.hpp"
#include "floating_point_environment.hpp"
#include "nbody_units.hpp"
#include "orbital_elements.hpp"
#include "solar_system_ephemeris.hpp"

namespace tbres {

namespace {

SystemPlanet table_planet(const Planet& p) {
    SystemPlanet s{};
    s.number = p.number;
    s.gm = planet_gm(p);
    s.hill_radius = hill_radius(p);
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

PlanetSystem::PlanetSystem(PlanetMotion motion, std::vector<SystemPlanet> planets)
    : motion_(motion), planets_(std::move(planets)) {
    if (planets_.empty()) {
        throw InvalidInput("a planetary system needs at least one planet");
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
        SystemPlanet p = table_planet(table.planet(numbers[i]));
        p.longitude = longitudes.empty() ? 0.0 : longitudes[i];
        const double c = std::cos(p.longitude);
        const double s = std::sin(p.longitude);
        const double speed = p.mean_motion * p.radius;
        p.start = {{p.radius * c, p.radius * s, 0.0}, {-speed * s, speed * c, 0.0}};
        planets.push_back(p);
    }
    return PlanetSystem(motion, std::move(planets));
}

PlanetSystem PlanetSystem::solar_system(const PlanetTable& table, double epoch) {
    const std::array<StateVector, 8> states = planet_states_at(epoch);
    const DefaultFloatingPoint environment;
    std::vector<SystemPlanet> planets;
    for (std::int32_t number = 1; number <= PlanetTable::count; ++number) {
        SystemPlanet p = table_planet(table.planet(number));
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
