// The lane kernels for 64-bit ARM processors: 4 lanes at a time as two NEON
// vectors of 2 doubles.
#include "dynamics/lane_path.hpp"

#if TBRES_LANES_ARM64

#define TBRES_LANES_NS lanes_neon
#include "dynamics/lane_vector_ops.hpp"
#include "dynamics/lane_step.hpp"

namespace tbres {

LaneKernels neon_lane_kernels() {
    using P = lanes_neon::Pack<xsimd::batch<double, xsimd::neon64>, 2>;
    return {&lanes_neon::start_group<P>, &lanes_neon::advance_group<P>,
            &lanes_neon::drift_group<P>};
}

}  // namespace tbres

#endif
