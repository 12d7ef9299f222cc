#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

#include "core/planets.hpp"

namespace tbres::frontend {

// The planetary system of a table as a results file records it beside the
// planet table, so that a reader sees which system made the numbers and a
// continued run can tell another system from the same one:
//   {"name": "jupiter", "central": {"name": "Jupiter", "mass": 0.000954...},
//    "fnv1a": "5d0c..."}
// The central mass is in solar masses; "fnv1a" is content_hash(). A
// description's reference and comment follow as "reference" and "comment"
// when it has them.
nlohmann::ordered_json system_record(const PlanetTable& planets);

// The hash (fnv1a.hpp, as text) of the system's content, whatever its name:
// the central body's name and mass and each companion's name, a and mass in
// the table's order, each real in the shortest form that reads back as the
// same double. Two descriptions hash alike when they give the same table.
std::string content_hash(const PlanetTable& planets);

// The same hash as a number (the cluster program's ranks compare it).
std::uint64_t content_fnv1a(const PlanetTable& planets);

}  // namespace tbres::frontend
