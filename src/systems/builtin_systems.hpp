#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "core/system_description.hpp"

namespace tbres {

// A system tbres knows by name, with where its values come from.
struct BuiltinSystem {
    std::string_view name;     // "jupiter": the name a front end takes
    std::string_view summary;  // "the Galilean satellites about Jupiter"
    std::string_view sources;  // the publications of its values, one line
    SystemDescription (*describe)();
};

// Every built-in system, the default ("solar-system") first.
std::span<const BuiltinSystem> builtin_systems();

// The built-in system of this name (exactly as listed), or nothing.
std::optional<SystemDescription> builtin_system(std::string_view name);

}  // namespace tbres
