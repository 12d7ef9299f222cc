#pragma once

#include <optional>
#include <string_view>

namespace tbres {

// The planets a resonance is verified with.
enum class PlanetModel {
    circular,              // the pair (and any other planets asked for) on fixed circles
    circular_interacting,  // the same planets started on those circles, interacting
    solar_system,          // the eight planets interacting, from J2000 (fitted_solar_system)
};

// "circular", "circular-interacting", "solar-system", and back.
std::string_view planet_model_name(PlanetModel model);
std::optional<PlanetModel> planet_model_named(std::string_view name);

}  // namespace tbres
