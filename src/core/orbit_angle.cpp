#include "core/orbit_angle.hpp"

#include <cmath>

namespace tbres {

double orbit_angle(double degrees) {
    return std::fabs(degrees) <= 360.0 ? degrees : std::fmod(degrees, 360.0);
}

}  // namespace tbres
