// The floor drifts on the scalar path, compiled as the library's scalar kernels are.
#include "drift_floor_paths.hpp"

#define TBRES_LANES_NS floor_scalar

#include "drift_floor.hpp"

namespace tbres {

FloorDrifts scalar_floor_drifts() {
    return &floor_scalar::floor_drifts<floor_scalar::Pack<double, 2>>;
}

}  // namespace tbres
