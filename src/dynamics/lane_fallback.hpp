#pragma once

namespace tbres {

// kepler_drift of one lane of the lane kernels, from its state before the
// drift, given and returned through the six arrays at index `lane`; false
// when its orbit is not elliptic (the state is then left as it was).
// Compiled once for every path, so a lane that leaves the kernels' common
// path gets the same bits whichever path stepped it.
bool drift_one_lane(double gm, double dt, double* x, double* y, double* z, double* vx, double* vy,
                    double* vz, int lane);

}  // namespace tbres
