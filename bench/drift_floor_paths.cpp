/*
 * Maps a lane path, at run time, to the floor drifts instantiated for its pack type.
 */
#include "drift_floor_paths.hpp"

namespace tbres {

FloorDrifts scalar_floor_drifts();
#if TBRES_LANES_X86
FloorDrifts avx2_floor_drifts();
FloorDrifts avx512_floor_drifts();
#endif

FloorDrifts floor_drifts_on(LanePath path) {
    switch (path) {
#if TBRES_LANES_X86
        case LanePath::avx2:
            return avx2_floor_drifts();
        case LanePath::avx512:
            return avx512_floor_drifts();
#endif
        // Without TBRES_LANES_X86 every path lands here, avx2 and avx512 included.
        default:
            return scalar_floor_drifts();
    }
}

}  // namespace tbres
