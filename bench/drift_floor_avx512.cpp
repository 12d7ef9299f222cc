// The floor drifts on the avx512 path, compiled as the library's avx512 kernels are.
#include "drift_floor_paths.hpp"

#if TBRES_LANES_X86

#define TBRES_LANES_NS floor_avx512
#include "dynamics/lane_vector_ops.hpp"
#include "drift_floor.hpp"

namespace tbres {

FloorDrifts avx512_floor_drifts() {
    return &floor_avx512::floor_drifts<floor_avx512::Pack<xsimd::batch<double, xsimd::avx512f>, 2>>;
}

}  // namespace tbres

#endif
