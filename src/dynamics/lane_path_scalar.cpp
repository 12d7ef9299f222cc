// The lane kernels in plain doubles, for every processor: 2 lanes at a time.
#include "dynamics/lane_path.hpp"

#define TBRES_LANES_NS lanes_scalar
#include "dynamics/lane_step.hpp"

namespace tbres {

LaneKernels scalar_lane_kernels() {
    using P = lanes_scalar::Pack<double, 2>;
    return {&lanes_scalar::start_group<P>, &lanes_scalar::advance_group<P>,
            &lanes_scalar::drift_group<P>};
}

}  // namespace tbres
