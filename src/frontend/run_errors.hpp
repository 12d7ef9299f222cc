#pragma once

#include <stdexcept>

#include "core/errors.hpp"

namespace tbres::frontend {

// Parameters that do not go together: one that is required and missing, or
// two given where they exclude each other, e.g. "--planets or --pair is
// required", "--a goes with --k: ...". Refused as a usage error on the
// command line and as a TypeError in Python, as a call with a missing or an
// unexpected argument is.
class ParameterConflict : public InvalidInput {
public:
    using InvalidInput::InvalidInput;
};

// The computation failed where it ran (a process of a cluster job, a
// catalogue that changed under the run): the message says where and why.
// Exit status 1 on the command line, RuntimeError in Python.
class ComputationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace tbres::frontend
