// The lanes' arithmetic: N vectors of a processor's doubles (or N plain
// doubles) used as one value, so that one kernel, written once, steps
// N x width particles side by side. Every operation is the IEEE operation of
// each lane on its own (+, -, *, /, square root, comparisons, selection),
// the same whatever the vector width, so a lane's bits depend only on its
// own inputs: the wide paths and the plain one give the same bits.
//
// Included by each path's kernel file (lane_path_*.cpp) with
// TBRES_LANES_NS naming that path's namespace, so that the code compiled
// for one instruction set never stands in for another's at link time.
#pragma once

#ifndef TBRES_LANES_NS
#error "lane_pack.hpp is included by a path's kernel file, which names TBRES_LANES_NS"
#endif

#include <cmath>

// The kernels' helpers are inlined into the step loop, whatever the
// compiler's size heuristics say, so that a pack's vectors stay in
// registers instead of passing through memory at each call.
#ifndef TBRES_LANES_INLINE
#define TBRES_LANES_INLINE [[gnu::always_inline]] inline
#define TBRES_LANES_FRIEND [[gnu::always_inline]] friend
#endif

namespace tbres::TBRES_LANES_NS {

// How a lane type is loaded, stored and combined: plain doubles here, a
// vector library's batches in the wide paths (lane_vector_ops.hpp).
template <class V>
struct LaneOps;

template <>
struct LaneOps<double> {
    using Mask = bool;
    static constexpr int width = 1;
    static double load(const double* at) { return *at; }
    static void store(double value, double* at) { *at = value; }
    static double select(bool m, double a, double b) { return m ? a : b; }
    static bool any(bool m) { return m; }
    static double sqrt(double x) { return std::sqrt(x); }
    static double abs(double x) { return std::fabs(x); }
};

template <class V, int N>
struct PackMask {
    using Mask = typename LaneOps<V>::Mask;
    Mask m[N];

    TBRES_LANES_FRIEND PackMask operator&&(const PackMask& a, const PackMask& b) {
        PackMask r;
        for (int i = 0; i < N; ++i) {
            r.m[i] = a.m[i] && b.m[i];
        }
        return r;
    }
    TBRES_LANES_FRIEND PackMask operator||(const PackMask& a, const PackMask& b) {
        PackMask r;
        for (int i = 0; i < N; ++i) {
            r.m[i] = a.m[i] || b.m[i];
        }
        return r;
    }
    TBRES_LANES_FRIEND PackMask operator!(const PackMask& a) {
        PackMask r;
        for (int i = 0; i < N; ++i) {
            r.m[i] = !a.m[i];
        }
        return r;
    }
};

template <class V, int N>
TBRES_LANES_INLINE bool any(const PackMask<V, N>& mask) {
    bool found = false;
    for (int i = 0; i < N; ++i) {
        found = found || LaneOps<V>::any(mask.m[i]);
    }
    return found;
}

template <class V, int N>
struct Pack {
    using Ops = LaneOps<V>;
    using Mask = PackMask<V, N>;
    static constexpr int lanes = N * Ops::width;

    V v[N];

    Pack() = default;
    Pack(double c) {  // NOLINT: a constant in an expression stands for itself in every lane
        for (int i = 0; i < N; ++i) {
            v[i] = V(c);
        }
    }

    TBRES_LANES_INLINE static Pack load(const double* at) {
        Pack p;
        for (int i = 0; i < N; ++i) {
            p.v[i] = Ops::load(at + i * Ops::width);
        }
        return p;
    }
    [[gnu::always_inline]] void store(double* at) const {
        for (int i = 0; i < N; ++i) {
            Ops::store(v[i], at + i * Ops::width);
        }
    }

#define TBRES_PACK_OPERATOR(op)                                         \
    TBRES_LANES_FRIEND Pack operator op(const Pack& a, const Pack& b) { \
        Pack r;                                                         \
        for (int i = 0; i < N; ++i) {                                   \
            r.v[i] = a.v[i] op b.v[i];                                  \
        }                                                               \
        return r;                                                       \
    }
    TBRES_PACK_OPERATOR(+)
    TBRES_PACK_OPERATOR(-)
    TBRES_PACK_OPERATOR(*)
    TBRES_PACK_OPERATOR(/)
#undef TBRES_PACK_OPERATOR

#define TBRES_PACK_COMPARISON(op)                                       \
    TBRES_LANES_FRIEND Mask operator op(const Pack& a, const Pack& b) { \
        Mask r;                                                         \
        for (int i = 0; i < N; ++i) {                                   \
            r.m[i] = a.v[i] op b.v[i];                                  \
        }                                                               \
        return r;                                                       \
    }
    TBRES_PACK_COMPARISON(<)
    TBRES_PACK_COMPARISON(<=)
    TBRES_PACK_COMPARISON(>)
    TBRES_PACK_COMPARISON(>=)
#undef TBRES_PACK_COMPARISON

    TBRES_LANES_FRIEND Pack operator-(const Pack& a) {
        Pack r;
        for (int i = 0; i < N; ++i) {
            r.v[i] = -a.v[i];
        }
        return r;
    }
    Pack& operator+=(const Pack& b) { return *this = *this + b; }
    Pack& operator-=(const Pack& b) { return *this = *this - b; }

    // Each lane of `a` where the mask is set, else of `b`.
    TBRES_LANES_FRIEND Pack select(const Mask& m, const Pack& a, const Pack& b) {
        Pack r;
        for (int i = 0; i < N; ++i) {
            r.v[i] = Ops::select(m.m[i], a.v[i], b.v[i]);
        }
        return r;
    }
    TBRES_LANES_FRIEND Pack sqrt(const Pack& a) {
        Pack r;
        for (int i = 0; i < N; ++i) {
            r.v[i] = Ops::sqrt(a.v[i]);
        }
        return r;
    }
    TBRES_LANES_FRIEND Pack abs(const Pack& a) {
        Pack r;
        for (int i = 0; i < N; ++i) {
            r.v[i] = Ops::abs(a.v[i]);
        }
        return r;
    }
};

}  // namespace tbres::TBRES_LANES_NS
