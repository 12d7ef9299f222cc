#include "core/sample_sigma.hpp"

namespace tbres {

double sample_sigma(std::size_t j, std::size_t count) {
    return static_cast<double>(j) * 360.0 / static_cast<double>(count);
}

}  // namespace tbres
