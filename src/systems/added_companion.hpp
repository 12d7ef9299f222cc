#pragma once

#include <string>

#include "core/system_description.hpp"

namespace tbres {

// The system with one more companion: `name` on a circle of radius `a` (au)
// with mass `mass` in solar masses, e.g. a distant planet beyond Neptune:
//   add_companion(solar_system(), "Planet Nine", 500.0, 5.0 / 332946.0487)
// gives nine companions, the new one number 9 of its planet table.
// Throws InvalidInput naming the new companion and the rule when the result
// breaks a rule of find_system_fault() (a mass not above 0, an a that
// another companion has, a tenth name that repeats one, ...).
SystemDescription add_companion(const SystemDescription& system, const std::string& name, double a,
                                double mass);

}  // namespace tbres
