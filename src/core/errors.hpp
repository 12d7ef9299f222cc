#pragma once

#include <stdexcept>

namespace tbres {

// An argument outside what the computation accepts. The message names the
// argument, the value given and what is allowed, e.g.
//   "eccentricity 1.2 is outside [0, 1)".
class InvalidInput : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

}  // namespace tbres
