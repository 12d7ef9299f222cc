#include "core/kernel_build.hpp"

#include <initializer_list>

namespace tbres {

// Only x86-64 asks the processor for its features: elsewhere the baseline
// build is the only one there is.
bool kernel_build_supported(KernelBuild build) {
    switch (build) {
        case KernelBuild::baseline:
            return true;
#if defined(__x86_64__)
        case KernelBuild::avx2:
            return __builtin_cpu_supports("avx2");
        case KernelBuild::avx512:
            return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f");
#else
        case KernelBuild::avx2:
        case KernelBuild::avx512:
            return false;
#endif
    }
    return false;
}

KernelBuild best_kernel_build() {
    static const KernelBuild best = [] {
        for (const KernelBuild build : {KernelBuild::avx512, KernelBuild::avx2}) {
            if (kernel_build_supported(build)) {
                return build;
            }
        }
        return KernelBuild::baseline;
    }();
    return best;
}

int kernel_lanes(KernelBuild build) { return build == KernelBuild::avx512 ? 8 : 4; }

const char* kernel_build_name(KernelBuild build) {
    switch (build) {
        case KernelBuild::avx2:
            return "AVX2";
        case KernelBuild::avx512:
            return "AVX-512";
        case KernelBuild::baseline:
            break;
    }
    return "baseline";
}

}  // namespace tbres
