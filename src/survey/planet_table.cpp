#include "survey/planet_table.hpp"

#include <cmath>

namespace tbres {

namespace {

constexpr std::int32_t planet_count = 8;

constexpr std::array<double, planet_count> semi_major_axes = {
    0.387099, 0.723332, 1.0, 1.523692, 5.20281, 9.53882, 19.1831, 30.0556};

constexpr std::array<double, planet_count> masses = {
    0.0001738741943587714, 0.002563740049091198, 0.0031843928703134904,
    0.00033799525441740794, 1.0, 0.2994222810456952, 0.04572979584584637,
    0.053953000805501146};

}  // namespace

PlanetTable make_planet_table() {
    const double sun_to_jupiter = sun_gm / jupiter_gm;
    PlanetTable table;
    for (std::int32_t j = 1; j <= planet_count; ++j) {
        table.apla[j] = semi_major_axes[j - 1];
        table.mpla[j] = masses[j - 1];
    }
    for (std::int32_t j = 1; j <= planet_count; ++j) {
        double t = table.mpla[j] / sun_to_jupiter;
        t = t + 1.0;
        const double u = table.apla[j] * table.apla[j] * table.apla[j];
        table.xnpla[j] = std::sqrt(t / u);
    }
    return table;
}

}  // namespace tbres
