#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "dynamics/lane_group.hpp"

// The wide paths: AVX2 and AVX-512 on x86-64, NEON on 64-bit ARM; every
// other processor steps its lanes in plain doubles.
#if defined(__x86_64__) || defined(_M_X64)
#define TBRES_LANES_X86 1
#else
#define TBRES_LANES_X86 0
#endif
#if defined(__aarch64__)
#define TBRES_LANES_ARM64 1
#else
#define TBRES_LANES_ARM64 0
#endif

namespace tbres {

// The instruction sets the test particles' lanes can be stepped with. Every
// path gives every particle the same bits (the same IEEE operations in the
// same order, none fused); they differ only in speed.
enum class LanePath {
    scalar,  // plain doubles, on every processor
    avx2,    // 4 doubles a vector (x86-64 with AVX2)
    avx512,  // 8 doubles a vector (x86-64 with AVX-512F)
    neon,    // 2 doubles a vector (every 64-bit ARM processor)
};

std::string_view lane_path_name(LanePath path);

// Whether this processor (and its operating system) can run the path.
bool lane_path_available(LanePath path);

// The paths this processor can run, the plain one first.
std::vector<LanePath> available_lane_paths();

// The fastest path this processor can run.
LanePath best_lane_path();

// The kernels of a path; throws InvalidInput for a path this processor
// cannot run.
LaneKernels lane_kernels(LanePath path);

}  // namespace tbres
