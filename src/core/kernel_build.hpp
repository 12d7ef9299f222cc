#pragma once

namespace tbres {

// The instruction sets the strength's kernel is built for. `baseline` is the
// target's own baseline (x86-64's SSE2, arm64's NEON, any other processor's
// scalar code) and runs everywhere; `avx2` (four doubles a vector) and
// `avx512` (eight) exist on x86-64 only. None uses fused multiply-add, so
// every build gives the same bits.
enum class KernelBuild { baseline, avx2, avx512 };

// Whether this processor runs `build`: baseline always; avx2 and avx512 on
// an x86-64 processor (and system) that has them, never elsewhere.
bool kernel_build_supported(KernelBuild build);

// The fastest build this processor runs.
KernelBuild best_kernel_build();

// Critical angles that one call of the kernel built for `build` computes
// side by side: 8 for avx512, 4 for the others.
int kernel_lanes(KernelBuild build);

// The most critical angles any build computes side by side.
inline constexpr int max_kernel_lanes = 8;

// A name for messages and benchmark labels: "baseline", "AVX2", "AVX-512".
const char* kernel_build_name(KernelBuild build);

}  // namespace tbres
