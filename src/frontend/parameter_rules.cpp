#include "frontend/parameter_rules.hpp"

#include <string>

#include "core/errors.hpp"

namespace tbres::frontend {

void refuse(std::string_view name, std::string_view value, std::string_view rule) {
    throw InvalidInput(std::string(name) + ": '" + std::string(value) + "' is not allowed: " +
                       std::string(rule));
}

}  // namespace tbres::frontend
