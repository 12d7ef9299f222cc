#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/planets.hpp"
#include "dynamics/vector3.hpp"

namespace tbres {

// How the planets of a system move.
enum class PlanetMotion {
    // On prescribed circles in the reference plane, at the planet table's
    // radius and mean motion: lambda_j(t) = lambda_j(0) + n_j t. A particle
    // feels each planet's direct and indirect terms in heliocentric
    // coordinates, the disturbing function that the strength averages; the
    // planets do not feel each other.
    fixed_circles,
    // As a mutually interacting system, integrated with the particles by the
    // same map in democratic heliocentric coordinates.
    interacting,
};

// One planet of a system.
struct SystemPlanet {
    std::int32_t number;  // in the planet table
    double gm;            // solar masses (the table's mass)
    double hill_radius;   // au; a particle that comes closer is stopped
    double radius;        // the table's a (au): a fixed circle's radius
    double mean_motion;   // the table's n: a fixed circle's rate
    double longitude;     // mean longitude at time 0, radians
    StateVector start;    // heliocentric position and velocity at time 0
};

// The central body and the planets that the particles move among, at time 0
// of an integration, in the units of nbody_units.hpp: the central body's GM
// is its mass in solar masses (1 for the Sun).
class PlanetSystem {
public:
    // Planets (table numbers, each once, in any order; kept in the order
    // given) on circles of the table's a in the reference plane, starting at
    // mean longitudes `longitudes` (radians; empty: all 0) with heliocentric
    // speed n a, about the table's central mass. Throws InvalidInput for an
    // empty list, a planet named twice or not in the table, or a longitude
    // list of another length or not finite.
    // Example: circular(table, {5, 6}, PlanetMotion::fixed_circles) has
    // Jupiter at (5.20281, 0, 0) and Saturn at (9.53882, 0, 0) at time 0.
    static PlanetSystem circular(const PlanetTable& table, std::span<const std::int32_t> planets,
                                 PlanetMotion motion, std::span<const double> longitudes = {});

    // The eight planets (the Earth with the Moon) interacting, with the
    // table's masses, at their heliocentric positions and velocities from
    // the ephemeris at the TT Julian date `epoch` (see planet_states_at) in
    // the ecliptic and equinox J2000. The ephemeris's velocities do not give
    // the planets their mean motions when integrated: for an integration use
    // fitted_solar_system(). Throws InvalidInput for a date outside the
    // ephemeris's years 1000 to 3000, or a table other than the eight
    // planets about one solar mass.
    static PlanetSystem solar_system(const PlanetTable& table, double epoch);

    // Any planets, kept in the order given, about a central body of GM
    // central_gm. Fixed circles use radius, mean_motion and longitude;
    // interacting planets their start state, and interact about the Sun
    // only (central_gm 1). Throws InvalidInput for an empty list, numbers
    // that repeat, or a gm, Hill radius, radius, mean motion, longitude or
    // start that is not finite, a negative gm or Hill radius, a radius not
    // above 0, or a central_gm not finite and above 0 (not 1 when
    // interacting).
    PlanetSystem(PlanetMotion motion, std::vector<SystemPlanet> planets, double central_gm = 1.0);

    PlanetMotion motion() const { return motion_; }
    double central_gm() const { return central_gm_; }
    std::span<const SystemPlanet> planets() const { return planets_; }
    std::span<const std::int32_t> numbers() const { return numbers_; }

    // The place of a planet in planets(), if the system has it.
    std::optional<std::size_t> place_of(std::int32_t number) const;

private:
    PlanetMotion motion_;
    double central_gm_;
    std::vector<SystemPlanet> planets_;
    std::vector<std::int32_t> numbers_;
};

}  // namespace tbres
