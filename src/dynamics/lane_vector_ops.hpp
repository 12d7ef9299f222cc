// The lanes' arithmetic on a vector library's batches of doubles (xsimd):
// the processor's own add, subtract, multiply, divide, square root, compare
// and blend on whole vectors, each exactly rounded per lane as the plain
// double's. Nothing here fuses a multiply with an add: the kernels' files
// are compiled without contraction (and the AVX2 one without FMA at all),
// and every function used is one instruction per lane.
#pragma once

#ifndef TBRES_LANES_NS
#error "lane_vector_ops.hpp is included by a path's kernel file, which names TBRES_LANES_NS"
#endif

#include <xsimd/xsimd.hpp>

#include "dynamics/lane_pack.hpp"

namespace tbres::TBRES_LANES_NS {

template <class A>
struct LaneOps<xsimd::batch<double, A>> {
    using V = xsimd::batch<double, A>;
    using Mask = typename V::batch_bool_type;
    static constexpr int width = static_cast<int>(V::size);
    static V load(const double* at) { return V::load_unaligned(at); }
    static void store(const V& value, double* at) { value.store_unaligned(at); }
    static V select(const Mask& m, const V& a, const V& b) { return xsimd::select(m, a, b); }
    static bool any(const Mask& m) { return xsimd::any(m); }
    static V sqrt(const V& x) { return xsimd::sqrt(x); }
    static V abs(const V& x) { return xsimd::abs(x); }
};

}  // namespace tbres::TBRES_LANES_NS
