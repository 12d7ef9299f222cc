#pragma once

#include <string>
#include <string_view>

#include "core/errors.hpp"
#include "core/system_description.hpp"

namespace tbres {

// A system description file is JSON:
//
//   {
//     "name": "galilean",
//     "reference": "GM: Jacobson (2013); a: JPL mean elements",
//     "comment": "the inner two only",
//     "central": {"name": "Jupiter", "mass": 0.9998, "mass_unit": "jupiter"},
//     "companions": [
//       {"name": "Io", "a": 421800, "a_unit": "km", "mass": 4.7035e-5, "mass_unit": "jupiter"},
//       {"name": "Europa", "period": 3.551181, "mass": 2.4133e-8, "mass_unit": "sun"}
//     ]
//   }
//
// (the built-in Jovian values, rounded). Each companion gives its a, with
// "a_unit" "au" (the default) or "km", or instead its "period" in days, from
// which a is the radius of Kepler's third law about the central mass with
// the companion's own mass (kepler_radius()). "mass_unit" is required, of
// the central body and of every companion: "sun" (solar masses), "jupiter"
// or "earth". Units are read in any letter case ("AU", "Sun"). "reference"
// and "comment" are optional one-line texts, kept in the description for
// the outputs' record of the system. No other key is taken. Companions may
// be listed in any order: they are numbered by increasing a. The
// description must pass find_system_fault().
// A file that cannot be read as a description. where() is a JSON pointer
// to the value at fault ("/companions/2/mass", "" for the whole file) or,
// for text that is not JSON, "LINE:COLUMN"; rule() says what is wrong and
// what is allowed. what() is "WHERE: RULE".
class SystemFileError : public InvalidInput {
public:
    SystemFileError(std::string where, std::string rule);
    const std::string& where() const { return where_; }
    const std::string& rule() const { return rule_; }

private:
    std::string where_;
    std::string rule_;
};

// The description a file's text holds. Throws SystemFileError.
SystemDescription parse_system_file(std::string_view text);

}  // namespace tbres
