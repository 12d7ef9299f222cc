/*
 * Copies one lane out of the six arrays into a StateVector, drifts it with kepler_drift and writes
 * it back, so the other lanes stay untouched.
 */
#include "dynamics/lane_fallback.hpp"

#include "dynamics/kepler_drift.hpp"

namespace tbres {

bool drift_one_lane(double gm, double dt, double* x, double* y, double* z, double* vx, double* vy,
                    double* vz, int lane) {
    StateVector s{{x[lane], y[lane], z[lane]}, {vx[lane], vy[lane], vz[lane]}};
    const bool bound = kepler_drift(gm, s, dt).bound;
    x[lane] = s.position.x;
    y[lane] = s.position.y;
    z[lane] = s.position.z;
    vx[lane] = s.velocity.x;
    vy[lane] = s.velocity.y;
    vz[lane] = s.velocity.z;
    return bound;
}

}  // namespace tbres
