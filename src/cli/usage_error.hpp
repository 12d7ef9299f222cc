#pragma once

#include <stdexcept>

namespace tbres::cli {

// A command line that cannot be run: the message names the option, the
// value given and what is allowed, e.g.
//   "--e: 1.5 is outside [0, 1)". The run ends with exit status 2 before
// anything is computed or created.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The output cannot be created or written: the message names the path and
// gives the system's description of the error. Exit status 1.
class OutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace tbres::cli
