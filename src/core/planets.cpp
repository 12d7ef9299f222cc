#include "core/planets.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <vector>

#include "core/constants.hpp"
#include "core/errors.hpp"
#include "core/floating_point_environment.hpp"

namespace tbres {

namespace {

// The planets' mean distances are the method's own, kept as it gives them
// so that every location and strength stays as it was. The masses are the
// Sun-to-planet mass ratios of the JPL planetary ephemeris DE405 (E. M.
// Standish, JPL Interoffice Memorandum 312.F-98-048, 1998): 6023600,
// 408523.71, 328900.56 (the Earth with the Moon), 3098708, 1047.3486,
// 3497.898, 22902.98 and 19412.24, here in Jupiter masses.
// Constant data, so that tables made during another file's static
// initialisation see it.
struct PlanetData {
    std::string_view name;
    double a;
    double mass;
};

constexpr std::array<PlanetData, 8> solar_planets = {{
    {"Mercury", 0.387099, 0.0001738741943587714},
    {"Venus", 0.723332, 0.002563740049091198},
    {"Earth", 1.0, 0.0031843928703134904},
    {"Mars", 1.523692, 0.00033799525441740794},
    {"Jupiter", 5.20281, 1.0},
    {"Saturn", 9.53882, 0.2994222810456952},
    {"Uranus", 19.1831, 0.04572979584584637},
    {"Neptune", 30.0556, 0.053953000805501146},
}};

// Kepler's third law, step by step as the method writes it, with the
// central mass in the place of the Sun's 1: the same bits for the Sun.
double mean_motion(double a, double mass, double central_mass) {
    const double sun_to_jupiter = sun_gm / jupiter_gm;
    double t = mass / sun_to_jupiter;
    t = t + central_mass;
    const double u = a * a * a;
    return std::sqrt(t / u);
}

bool same_name(std::string_view x, std::string_view y) {
    return std::equal(x.begin(), x.end(), y.begin(), y.end(), [](char c, char d) {
        return std::tolower(static_cast<unsigned char>(c)) ==
               std::tolower(static_cast<unsigned char>(d));
    });
}

}  // namespace

struct PlanetTable::Data {
    SystemDescription system;
    std::vector<Planet> planets;
};

PlanetTable::PlanetTable() : PlanetTable(solar_system()) {}

PlanetTable::PlanetTable(const SystemDescription& system) {
    if (const auto fault = find_system_fault(system)) {
        throw InvalidInput(fault_text(system, *fault));
    }
    const DefaultFloatingPoint environment;
    auto data = std::make_shared<Data>();
    data->system = system;
    std::vector<Companion>& companions = data->system.companions;
    std::sort(companions.begin(), companions.end(),
              [](const Companion& x, const Companion& y) { return x.a < y.a; });
    for (std::size_t j = 0; j < companions.size(); ++j) {
        const Companion& c = companions[j];
        data->planets.push_back(Planet{static_cast<std::int32_t>(j + 1), c.name, c.a, c.mass,
                                       mean_motion(c.a, c.mass, system.central.mass)});
    }
    data_ = std::move(data);
}

std::int32_t PlanetTable::count() const {
    return static_cast<std::int32_t>(data_->planets.size());
}

const Planet& PlanetTable::planet(std::int32_t number) const {
    if (!has_planet(number)) {
        throw InvalidInput("planet " + std::to_string(number) +
                           " does not exist: planets are numbered " + numbering());
    }
    return data_->planets[static_cast<std::size_t>(number - 1)];
}

std::span<const Planet> PlanetTable::all() const { return data_->planets; }

bool PlanetTable::has_planet(std::int64_t number) const { return number >= 1 && number <= count(); }

std::optional<std::int32_t> PlanetTable::number_named(std::string_view name) const {
    for (const Planet& p : data_->planets) {
        if (same_name(name, p.name)) {
            return p.number;
        }
    }
    return std::nullopt;
}

std::string PlanetTable::numbering() const {
    const Planet& first = data_->planets.front();
    const Planet& last = data_->planets.back();
    return "1 (" + std::string(first.name) + ") to " + std::to_string(last.number) + " (" +
           std::string(last.name) + ")";
}

const SystemDescription& PlanetTable::system() const { return data_->system; }

double PlanetTable::central_mass() const { return data_->system.central.mass; }

SystemDescription solar_system() {
    SystemDescription system{"solar-system", CentralBody{"Sun", 1.0}, {}};
    for (const PlanetData& p : solar_planets) {
        system.companions.push_back(Companion{std::string(p.name), p.a, p.mass});
    }
    return system;
}

}  // namespace tbres
