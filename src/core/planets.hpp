#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/system_description.hpp"

namespace tbres {

// One companion of a planet table (a planet of the Solar System, a
// satellite of Jupiter, ...). Companions move on circular orbits in the
// reference plane.
struct Planet {
    std::int32_t number;     // 1 to count(), by increasing a
    std::string_view name;   // "Mercury", "Io": held by the table it came from
    double a;                // semi-major axis (orbit radius), au
    double mass;             // Jupiter masses
    double mean_motion;      // in units where a massless body at a au about one
                             // solar mass has a^-3/2
};

// A system's companions, numbered by increasing a, with their mean motions
// from Kepler's third law n^2 a^3 = M + m, M the central mass and m the
// companion's in solar masses (the Sun-to-Jupiter mass ratio being
// sun_gm / jupiter_gm).
// The default table is the Solar System's eight planets (the Earth with the
// Moon) about the Sun, M = 1.
// Example: planet(5) is Jupiter, a 5.20281 au, mass 1, mean motion ~0.0843.
// A table is immutable; copies share its data, and the names of its planets
// live as long as any copy.
class PlanetTable {
public:
    PlanetTable();

    // Throws InvalidInput naming the first rule of find_system_fault() that
    // the description breaks.
    explicit PlanetTable(const SystemDescription& system);

    std::int32_t count() const;

    // Throws InvalidInput for a number outside 1..count().
    const Planet& planet(std::int32_t number) const;

    std::span<const Planet> all() const;

    bool has_planet(std::int64_t number) const;

    // The number of the companion with this name, in any letter case
    // ("jupiter", "Jupiter", "JUPITER" -> 5); nothing for another text.
    std::optional<std::int32_t> number_named(std::string_view name) const;

    // "1 (Mercury) to 8 (Neptune)", for messages about planet numbers.
    std::string numbering() const;

    // The description, its companions in the table's order.
    const SystemDescription& system() const;

    // The central body's mass, solar masses.
    double central_mass() const;

    struct Data;

private:
    std::shared_ptr<const Data> data_;
};

// The Solar System of the default table: the Sun, mass 1, and its eight
// planets.
SystemDescription solar_system();

}  // namespace tbres
