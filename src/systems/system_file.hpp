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
//     "central": {"name": "Jupiter", "mass": 0.9998, "mass_unit": "jupiter"},
//     "companions": [
//       {"name": "Io", "a": 421800, "a_unit": "km", "mass": 4.7035e-5, "mass_unit": "jupiter"},
//       {"name": "Europa", "a": 0.0044860, "mass": 2.4133e-8}
//     ]
//   }
//
// (the built-in Jovian values, rounded). "a_unit" is "au" (the default) or
// "km"; "mass_unit" is "sun" (solar masses, the default), "jupiter" or
// "earth". Every key is required except the units, and no other key is
// taken. Companions may be listed in any
// order: they are numbered by increasing a. The description must pass
// find_system_fault().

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
