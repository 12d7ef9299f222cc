#pragma once

#include <string_view>

#include "catalogue/catalogue_body.hpp"

namespace tbres::catalogue {

// The one-line orbit format of the Minor Planet Center's MPCORB.DAT export,
// described in "Export Format for Minor-Planet Orbits",
// https://www.minorplanetcenter.net/iau/info/MPOrbitFormat.html (also
// https://docs.minorplanetcenter.net/mpc-ops-docs/orbits/minor-planet-orbit-format/).
// The columns read here, 1-based and inclusive:
//     1 -   7  a7     designation, packed ("00001", "K11A01B")
//    21 -  25  a5     epoch, packed (packed_date.hpp: "K24AH"), TT, optional
//    27 -  35  f9.5   mean anomaly at the epoch, degrees, optional
//    38 -  46  f9.5   argument of perihelion, J2000.0, degrees
//    49 -  57  f9.5   longitude of the ascending node, J2000.0, degrees, optional
//    60 -  68  f9.5   inclination to the ecliptic, J2000.0, degrees
//    71 -  79  f9.7   eccentricity
//    93 - 103  f11.7  semi-major axis, au
//   167 - 194  a28    readable designation ("(1) Ceres"), optional
// Every other column is ignored. A line must reach column 103; the readable
// designation is used when the line reaches it and it is not blank; an
// optional field left blank is read as absent.
//
// Reads one orbit line into `body`: the name (the readable designation,
// trimmed, or else the packed one), the four elements (the double nearest to
// each field's text) and their domain, and the epoch, mean anomaly and node
// when given; `body.line` is left alone. The name
// reuses body's storage. Throws MalformedLine naming the field and the text
// found, e.g.
//   "line too short for the orbit fields: 80 characters, they end at column 103"
//   "eccentricity (columns 71-79) is not a number: \"0.07x5634\""
//   "semi-major axis (columns 93-103) is blank"
//   "designation (columns 1-7) is blank"
//   "epoch (columns 21-25) is not a packed date (as K24AH, 2024 Oct. 17): \"K242U\""
void read_orbit_line(std::string_view line, CatalogueBody& body);

// Whether the line has the start of an orbit line: a designation in columns
// 1-7 beginning in column 1 and holding no blank, then a blank column 8
// and more after it.
//   "00001    3.34 ..." -> true    "MINOR PLANET CENTER" -> false
bool starts_like_orbit_line(std::string_view line);

// Whether the line ends a preamble: ten or more '-' and nothing else but
// trailing blanks.
bool is_dash_line(std::string_view line);

}  // namespace tbres::catalogue
