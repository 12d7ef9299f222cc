// The lane kernels for processors with AVX2: 8 lanes at a time as two
// vectors of 4 doubles.
#include "dynamics/lane_path.hpp"

#if TBRES_LANES_X86

#define TBRES_LANES_NS lanes_avx2
#include "dynamics/lane_vector_ops.hpp"
#include "dynamics/lane_step.hpp"

namespace tbres {

LaneKernels avx2_lane_kernels() {
    using P = lanes_avx2::Pack<xsimd::batch<double, xsimd::avx2>, 2>;
    return {&lanes_avx2::start_group<P>, &lanes_avx2::advance_group<P>,
            &lanes_avx2::drift_group<P>};
}

}  // namespace tbres

#endif
