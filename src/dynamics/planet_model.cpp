#include "dynamics/planet_model.hpp"

#include <cstddef>
#include <iterator>

namespace tbres {

namespace {

constexpr std::string_view model_names[] = {"circular", "circular-interacting", "solar-system"};

}  // namespace

std::string_view planet_model_name(PlanetModel model) {
    return model_names[static_cast<std::size_t>(model)];
}

std::optional<PlanetModel> planet_model_named(std::string_view name) {
    for (std::size_t i = 0; i < std::size(model_names); ++i) {
        if (name == model_names[i]) {
            return static_cast<PlanetModel>(i);
        }
    }
    return std::nullopt;
}

}  // namespace tbres
