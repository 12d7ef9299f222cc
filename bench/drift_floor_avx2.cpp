// The floor drifts on the avx2 path, compiled as the library's avx2 kernels are.
#include "drift_floor_paths.hpp"

#if TBRES_LANES_X86

#define TBRES_LANES_NS floor_avx2
#include "dynamics/lane_vector_ops.hpp"
#include "drift_floor.hpp"

namespace tbres {

FloorDrifts avx2_floor_drifts() {
    return &floor_avx2::floor_drifts<floor_avx2::Pack<xsimd::batch<double, xsimd::avx2>, 2>>;
}

}  // namespace tbres

#endif
