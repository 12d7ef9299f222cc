// The lane kernels for processors with AVX-512: 16 lanes as two vectors of
// 8 doubles, so that two independent chains of the drift overlap.
#include "dynamics/lane_path.hpp"

#if TBRES_LANES_X86

#define TBRES_LANES_NS lanes_avx512
#include "dynamics/lane_vector_ops.hpp"
#include "dynamics/lane_step.hpp"

namespace tbres {

LaneKernels avx512_lane_kernels() {
    using P = lanes_avx512::Pack<xsimd::batch<double, xsimd::avx512f>, 2>;
    return {&lanes_avx512::start_group<P>, &lanes_avx512::advance_group<P>,
            &lanes_avx512::drift_group<P>};
}

}  // namespace tbres

#endif
