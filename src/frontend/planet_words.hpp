#pragma once

#include <string>

#include "core/planets.hpp"

namespace tbres::frontend {

// What every front end says a planet, a range or a pair of the table is,
// with the table's own numbering and its two heaviest companions as the
// examples. For the Solar System:
//   planet_rule:       "a planet is a number 1 (Mercury) to 8 (Neptune) or a name such as
//                       jupiter"
//   planet_range_rule: "FIRST-LAST with the first planet below the last, such as 5-6, 2-7 or
//                       jupiter-saturn"
//   planet_pair_rule:  "P1,P2 with the first planet below the second, such as 5,6 or
//                       jupiter,saturn"
// and for the Galilean satellites "a number 1 (Io) to 4 (Callisto) or a name such as ganymede".
std::string planet_rule(const PlanetTable& planets);
std::string planet_range_rule(const PlanetTable& planets);
std::string planet_pair_rule(const PlanetTable& planets);

}  // namespace tbres::frontend
