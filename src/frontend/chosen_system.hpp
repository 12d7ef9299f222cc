#pragma once

#include <optional>
#include <string>

#include "core/planets.hpp"
#include "frontend/given_values.hpp"

namespace tbres::frontend {

// The planetary system a run computes with, and how its command line names
// it: the system given (keyword system) with the companions given added
// (keyword add_planet, repeatable), or the Solar System when neither is.
struct ChosenSystem {
    PlanetTable planets;
    // " --system jupiter --add-planet 'Planet Nine,500,1.5e-05'", every value
    // in its normalised form; "" for the Solar System alone, so that its
    // command lines stay as they were before systems could be chosen.
    std::string arguments;
    // The path of the system description file read, if one was.
    std::optional<std::string> file;
};

// The system: a built-in one by name (builtin_systems.hpp), else the system
// description file of that path, read here, or a description given as JSON
// text; then each companion added in order (add_companion()). Throws
// InvalidInput naming the parameter, the value and the rule:
//   "--system: 'nope' is neither a built-in system (solar-system, jupiter or trappist-1)
//    nor a file: No such file or directory"
//   "--system: sys.json: /companions/1/mass: must be below the central body's mass"
//   "--system: sys.json:3:7: syntax error while parsing ..."
//   "--add-planet: 'P9,500,-1' is not allowed: the companion added, 'P9': mass (solar
//    masses) must be ..."
ChosenSystem chosen_system(const GivenValues& given);

// "solar-system, jupiter or trappist-1".
std::string builtin_system_names();

}  // namespace tbres::frontend
