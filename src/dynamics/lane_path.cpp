/*
 * Picks at run time the instruction set that steps the lanes and hands out its kernels.
 * lane_path_available decides for the rest: it filters the list of paths, whose last entry is the
 * best one, and lane_kernels asks it before calling a factory. The factories are declared under
 * the same macros that guard their definitions.
 */
#include "dynamics/lane_path.hpp"

#include <string>

#include "core/errors.hpp"

namespace tbres {

LaneKernels scalar_lane_kernels();
#if TBRES_LANES_X86
LaneKernels avx2_lane_kernels();
LaneKernels avx512_lane_kernels();
#endif
#if TBRES_LANES_ARM64
LaneKernels neon_lane_kernels();
#endif

std::string_view lane_path_name(LanePath path) {
    switch (path) {
        case LanePath::scalar:
            return "scalar";
        case LanePath::avx2:
            return "avx2";
        case LanePath::avx512:
            return "avx512";
        case LanePath::neon:
            return "neon";
    }
    return "unknown";
}

bool lane_path_available(LanePath path) {
    switch (path) {
        case LanePath::scalar:
            return true;
#if TBRES_LANES_X86
        // The compiler's run-time check asks the processor and whether the
        // operating system saves the vector registers (initialised here, as
        // this may run before the program's constructors have).
        case LanePath::avx2:
            __builtin_cpu_init();
            return __builtin_cpu_supports("avx2");
        case LanePath::avx512:
            __builtin_cpu_init();
            return __builtin_cpu_supports("avx512f");
#else
        case LanePath::avx2:
        case LanePath::avx512:
            return false;
#endif
        case LanePath::neon:
            // Settled at compile time by the 0 or 1 macro, with no processor check.
            return TBRES_LANES_ARM64 != 0;
    }
    return false;
}

std::vector<LanePath> available_lane_paths() {
    std::vector<LanePath> paths;
    // The order matters, as best_lane_path takes the last path kept: with AVX2 but no AVX-512 the
    // list is scalar, avx2.
    for (const LanePath path :
         {LanePath::scalar, LanePath::neon, LanePath::avx2, LanePath::avx512}) {
        if (lane_path_available(path)) {
            paths.push_back(path);
        }
    }
    return paths;
}

// The scalar path is always available, so the list is never empty and back() is valid.
LanePath best_lane_path() { return available_lane_paths().back(); }

LaneKernels lane_kernels(LanePath path) {
    if (!lane_path_available(path)) {
        throw InvalidInput("the " + std::string(lane_path_name(path)) +
                           " path is not available on this processor");
    }
    switch (path) {
#if TBRES_LANES_X86
        case LanePath::avx2:
            return avx2_lane_kernels();
        case LanePath::avx512:
            return avx512_lane_kernels();
#endif
#if TBRES_LANES_ARM64
        case LanePath::neon:
            return neon_lane_kernels();
#endif
        // Only scalar gets here: the check above has thrown for a path not compiled in.
        default:
            return scalar_lane_kernels();
    }
}

}  // namespace tbres
