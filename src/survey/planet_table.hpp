#pragma once

#include <array>
#include <cstdint>

namespace tbres {

// The built-in planets. Slots are numbered 1 (Mercury) to 8 (Neptune);
// slot 0 is unused and slots 9 and 10 stay zero, as in every column.
struct PlanetTable {
    static constexpr std::int32_t slots = 10;

    std::array<double, slots + 1> apla{};   // semi-major axis, au
    std::array<double, slots + 1> mpla{};   // mass, Jupiter masses
    std::array<double, slots + 1> xnpla{};  // mean motion, a^-3/2 units
};

// Square of the Gaussian gravitational constant 0.01720209895: the Sun's
// gravitational parameter in au^3/day^2.
inline constexpr double sun_gm = 0.00029591220828559115;
// Jupiter's gravitational parameter in the same units.
inline constexpr double jupiter_gm = 2.825345908268592e-07;

// The table with semi-major axes and masses of planets 1 to 8 and their
// mean motions from Kepler's third law n^2 a^3 = 1 + m (m in solar masses).
PlanetTable make_planet_table();

}  // namespace tbres
