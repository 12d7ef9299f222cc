#include "cli/systems_listing.hpp"

#include <algorithm>

#include "cli/json_writer.hpp"
#include "core/value_text.hpp"
#include "frontend/system_record.hpp"
#include "systems/builtin_systems.hpp"

namespace tbres::cli {

namespace {

std::string padded(std::string text, std::size_t width) {
    text.resize(std::max(text.size(), width), ' ');
    return text;
}

std::string right_aligned(const std::string& text, std::size_t width) {
    return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

std::string companions_text(const PlanetTable& planets) {
    std::size_t name_width = 4;
    for (const Planet& planet : planets.all()) {
        name_width = std::max(name_width, planet.name.size());
    }
    std::string text = "  number  " + padded("name", name_width) + "  " + padded("a (au)", 22) +
                       "  mass (Jupiter masses)\n";
    for (const Planet& planet : planets.all()) {
        text += "  " + right_aligned(std::to_string(planet.number), 6) + "  " +
                padded(std::string(planet.name), name_width) + "  " +
                padded(shortest_text(planet.a), 22) + "  " + shortest_text(planet.mass) + "\n";
    }
    return text;
}

}  // namespace

std::string systems_text() {
    std::string text;
    for (const BuiltinSystem& builtin : builtin_systems()) {
        const bool first = text.empty();
        const PlanetTable planets(builtin.describe());
        const CentralBody& central = planets.system().central;
        if (!first) {
            text += '\n';
        }
        text += builtin.name;
        text += first ? " (the default): " : ": ";
        text += builtin.summary;
        text += "\n  central body: " + central.name + ", " + shortest_text(central.mass);
        text += central.mass == 1.0 ? " solar mass\n" : " solar masses\n";
        text += companions_text(planets);
        text += "  values: ";
        text += builtin.sources;
        text += '\n';
    }
    return text;
}

std::string systems_json() {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    bool first = true;
    for (const BuiltinSystem& builtin : builtin_systems()) {
        const PlanetTable planets(builtin.describe());
        list.push_back(nlohmann::ordered_json{{"name", builtin.name},
                                              {"default", first},
                                              {"summary", builtin.summary},
                                              {"sources", builtin.sources},
                                              {"system", frontend::system_record(planets)},
                                              {"planets", planets_json(planets)}});
        first = false;
    }
    return list.dump(2) + "\n";
}

}  // namespace tbres::cli
