#include "systems/builtin_systems.hpp"

#include <array>

#include "core/floating_point_environment.hpp"
#include "core/planets.hpp"
#include "systems/kepler_radius.hpp"
#include "systems/mass_units.hpp"

namespace tbres {

namespace {

// The Galilean satellites about Jupiter.
// GM (km^3/s^2) of Jupiter, of the Jovian system and of each satellite: the
// JUP309 satellite ephemeris (R. A. Jacobson, JPL, 2013), the table of GMs
// in its release notes. The Jupiter mass unit of the planet table is the
// Jovian system's (the Sun-to-Jupiter ratio 1047.3486 of DE405 is the
// system's), so a satellite's mass is its GM over the system's, and
// Jupiter's own mass in solar masses its GM over the system's, divided by
// jupiters_per_sun.
// a: the mean orbital elements referred to the local Laplace planes, epoch
// 1997 Jan 16.00 TT, of JPL Solar System Dynamics' Planetary Satellite Mean
// Elements (421 800, 671 100, 1 070 400 and 1 882 700 km). Mean elements of
// the real orbits, which Jupiter's oblateness speeds up: Kepler's law about
// a point mass puts the Laplace relation within 1e-4 of Io's a, not on it.
constexpr double jupiter_gm_km = 126686534.2023013;
constexpr double jovian_system_gm_km = 126712764.1395973;

struct Satellite {
    const char* name;
    double a_km;
    double gm_km;
};

constexpr std::array<Satellite, 4> galilean = {{
    {"Io", 421800.0, 5959.923995710208},
    {"Europa", 671100.0, 3202.739769078273},
    {"Ganymede", 1070400.0, 9887.81994773},
    {"Callisto", 1882700.0, 7179.304863111687},
}};

SystemDescription jupiter() {
    const DefaultFloatingPoint environment;
    SystemDescription s{
        "jupiter", {"Jupiter", jupiter_gm_km / jovian_system_gm_km / jupiters_per_sun}, {}};
    for (const Satellite& m : galilean) {
        s.companions.push_back(
            Companion{m.name, m.a_km / km_per_au, m.gm_km / jovian_system_gm_km});
    }
    return s;
}

// TRAPPIST-1 and its seven planets.
// The star's mass, 0.0898 solar masses, and the planets' masses (Earth
// masses): E. Agol et al., "Refining the transit-timing and photometric
// analysis of TRAPPIST-1", Planet. Sci. J. 2 (2021) 1, the table of the
// planets' properties (the star's mass from A. W. Mann et al. 2019).
// Periods (days), b to g: the mean periods of the transit ephemerides of
// M. Gillon et al., Nature 542 (2017) 456, Table 1; h: R. Luger et al.,
// Nature Astronomy 1 (2017) 0129, Table 1.
// a is the radius at which Kepler's law n^2 a^3 = M + m, in the planet
// table's units, gives the published period, so that the table's mean
// motions are the published ones: these agree with the semi-major axes of
// Agol et al. (1.154, 1.580, ..., 6.189 x 10^-2 au) within 4e-4, inside their
// uncertainties.
constexpr double trappist_mass = 0.0898;

struct Planet {
    const char* name;
    double period_days;
    double earth_masses;
};

constexpr std::array<Planet, 7> trappist_planets = {{
    {"b", 1.51087081, 1.374},
    {"c", 2.4218233, 1.308},
    {"d", 4.049610, 0.388},
    {"e", 6.099615, 0.692},
    {"f", 9.206690, 1.039},
    {"g", 12.35294, 1.321},
    {"h", 18.767, 0.326},
}};

SystemDescription trappist_1() {
    const DefaultFloatingPoint environment;
    SystemDescription s{"trappist-1", {"TRAPPIST-1", trappist_mass}, {}};
    for (const Planet& p : trappist_planets) {
        const double mass = p.earth_masses * jupiters_per_earth;
        s.companions.push_back(
            Companion{p.name, kepler_radius(p.period_days, mass, trappist_mass), mass});
    }
    return s;
}

constexpr std::array<BuiltinSystem, 3> systems = {{
    {"solar-system", "the eight planets about the Sun (the Earth with the Moon)",
     "masses: DE405 (Standish 1998); a: the method's mean distances", solar_system},
    {"jupiter", "the Galilean satellites Io, Europa, Ganymede and Callisto about Jupiter",
     "GM: JUP309 (Jacobson 2013); a: JPL mean elements, Laplace planes, 1997", jupiter},
    {"trappist-1", "the seven planets b to h about the star TRAPPIST-1",
     "masses: Agol et al. 2021; periods: Gillon et al. 2017, Luger et al. 2017", trappist_1},
}};

}  // namespace

std::span<const BuiltinSystem> builtin_systems() { return systems; }

std::optional<SystemDescription> builtin_system(std::string_view name) {
    for (const BuiltinSystem& s : systems) {
        if (s.name == name) {
            return s.describe();
        }
    }
    return std::nullopt;
}

}  // namespace tbres
