#pragma once

#include <string>

namespace tbres::cli {

// tbres systems: every built-in planetary system, the default first, with
// its central body (mass in solar masses), its companions by number (a in
// au, mass in Jupiter masses) and the sources of its values. As text:
//   jupiter: the Galilean satellites Io, Europa, Ganymede and Callisto about Jupiter
//     central body: Jupiter, 0.000954... solar masses
//     number  name      a (au)       mass (Jupiter masses)
//          1  Io        0.0028195..  4.70...e-05
//     ...
//     values: GM: JUP309 (Jacobson 2013); ...
// and as JSON, a list of objects {"name", "default", "summary", "sources",
// "system", "planets"}: "system" and "planets" as a json output's.
std::string systems_text();
std::string systems_json();

}  // namespace tbres::cli
