// The tree's one vocabulary for samples side by side: four floats (or two doubles) as GCC vector
// types, SSE registers on x86, plain code elsewhere. Lane-wise arithmetic rounds exactly as the
// same operations on single values. The helpers are inlined and take vectors by reference, so
// that no vector crosses a call on targets without SSE.
#pragma once

#include <cstdint>
#include <cstring>

#include "float_bits.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace zu::simd {

using Floats = float __attribute__((vector_size(16)));
using Ints = std::int32_t __attribute__((vector_size(16)));
using Indices = std::uint32_t __attribute__((vector_size(16)));
using Doubles = double __attribute__((vector_size(16)));
using Longs = std::int64_t __attribute__((vector_size(16)));
inline constexpr int kLanes = 4;
// Eight lanes, for routines compiled for AVX2, where they are one register (elsewhere some
// operations on them fall apart into single lanes). Aligned as their lanes: a stack slot of
// theirs needs no realignment, which would keep a routine that holds one from being inlined.
// (Template arguments drop the alignment: spell these types out.)
using Floats8 = float __attribute__((vector_size(32), aligned(4)));
using Ints8 = std::int32_t __attribute__((vector_size(32), aligned(4)));
using Doubles4 = double __attribute__((vector_size(32), aligned(8)));

// Double lanes round to double precision only where they live in SSE2 registers; elsewhere
// (x87) they may be computed wider.
#if defined(__SSE2__)
inline constexpr bool kExactDoubles = true;
#else
inline constexpr bool kExactDoubles = false;
#endif

// Four floats from p, no alignment needed.
inline Floats load(const float* p) {
    Floats v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void store(float* p, const Floats& v) {
    std::memcpy(p, &v, sizeof v);
}

// Eight floats (or ints) from p, no alignment needed.
inline Floats8 load8(const float* p) {
    Floats8 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void store8(float* p, const Floats8& v) {
    std::memcpy(p, &v, sizeof v);
}

inline Ints8 load8(const std::int32_t* p) {
    Ints8 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void store8(std::int32_t* p, const Ints8& v) {
    std::memcpy(p, &v, sizeof v);
}

inline Ints load(const std::int32_t* p) {
    Ints v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void store(std::int32_t* p, const Ints& v) {
    std::memcpy(p, &v, sizeof v);
}

// |v| in each lane, NaN kept.
inline Floats magnitude(const Floats& v) {
    return (Floats)((Ints)v & kMagnitudeBits);
}

inline Doubles magnitude(const Doubles& v) {
    return (Doubles)((Longs)v & INT64_MAX);
}

// a > b ? a : b in each lane, so b where either is NaN.
inline Floats larger(const Floats& a, const Floats& b) {
#if defined(__SSE__)
    return _mm_max_ps(a, b);
#else
    return a > b ? a : b;
#endif
}

// a < b ? a : b in each lane, so b where either is NaN.
inline Floats smaller(const Floats& a, const Floats& b) {
#if defined(__SSE__)
    return _mm_min_ps(a, b);
#else
    return a < b ? a : b;
#endif
}

// a = a < b ? a : b in each lane, so b where a is NaN.
inline void limitAbove(Floats& a, const Floats& b) {
    a = smaller(a, b);
}

// a = b > a ? b : a in each lane, so a where b is NaN.
inline void raiseTo(Floats& a, const Floats& b) {
    a = larger(b, a);
}

// Bit k set where lane k of a comparison result is true: four 32-bit lanes or two 64-bit ones
// (compilers differ in the integer type of a comparison's lanes, so any such vector is taken).
template <class Mask> inline unsigned laneBits(const Mask& mask) {
    static_assert(sizeof(Mask) == 16);
    if constexpr (sizeof(mask[0]) == 4) {
        const Ints m = (Ints)mask;
#if defined(__SSE__)
        return static_cast<unsigned>(_mm_movemask_ps((__m128)m));
#else
        return static_cast<unsigned>((m[0] & 1) | (m[1] & 2) | (m[2] & 4) | (m[3] & 8));
#endif
    } else {
        const Longs m = (Longs)mask;
#if defined(__SSE2__)
        return static_cast<unsigned>(_mm_movemask_pd((__m128d)m));
#else
        return static_cast<unsigned>((m[0] & 1) | (m[1] & 2));
#endif
    }
}

// Lanes 0 and 1 in double precision (exact).
inline Doubles widenLow(const Floats& v) {
#if defined(__SSE2__)
    return _mm_cvtps_pd(v);
#else
    return Doubles{v[0], v[1]};
#endif
}

// Lanes 2 and 3 in double precision (exact).
inline Doubles widenHigh(const Floats& v) {
#if defined(__SSE2__)
    return _mm_cvtps_pd(_mm_movehl_ps(v, v));
#else
    return Doubles{v[2], v[3]};
#endif
}

// The low 32 bits of each lane of v × factor + add, worked out in double precision (exact where
// the result is a whole number below 2^52).
inline Ints lowBitsOfScaled(const Floats& v, double factor, double add) {
    const Doubles lo = widenLow(v) * factor + add;
    const Doubles hi = widenHigh(v) * factor + add;
    return __builtin_shufflevector((Ints)lo, (Ints)hi, 0, 2, 4, 6);
}

// lowBitsOfScaled with the four lanes in one vector, for routines compiled for AVX2, where it is
// one register (elsewhere it goes through memory).
inline Ints lowBitsOfScaled8(const Floats& v, double factor, double add) {
    const Doubles4 d = __builtin_convertvector(v, Doubles4) * factor + add;
    return __builtin_shufflevector((Ints8)d, (Ints8)d, 0, 2, 4, 6);
}

// Both lanes rounded to single precision, in lanes 0 and 1; lanes 2 and 3 are zero.
inline Floats narrow(const Doubles& v) {
#if defined(__SSE2__)
    return _mm_cvtpd_ps(v);
#else
    return Floats{static_cast<float>(v[0]), static_cast<float>(v[1]), 0.0f, 0.0f};
#endif
}

// Each denormal lane becomes a zero of its sign, as zu::withoutDenormal does for one sample.
inline void flushDenormals(Floats& x) {
    const Ints bits = (Ints)x;
    x = (Floats)(bits & (((bits & kExponentBits) != 0) | kSignBit));
}

// Rows become columns.
inline void transpose(Floats (&rows)[kLanes]) {
    const Floats low01 = __builtin_shufflevector(rows[0], rows[1], 0, 4, 1, 5);
    const Floats high01 = __builtin_shufflevector(rows[0], rows[1], 2, 6, 3, 7);
    const Floats low23 = __builtin_shufflevector(rows[2], rows[3], 0, 4, 1, 5);
    const Floats high23 = __builtin_shufflevector(rows[2], rows[3], 2, 6, 3, 7);
    rows[0] = __builtin_shufflevector(low01, low23, 0, 1, 4, 5);
    rows[1] = __builtin_shufflevector(low01, low23, 2, 3, 6, 7);
    rows[2] = __builtin_shufflevector(high01, high23, 0, 1, 4, 5);
    rows[3] = __builtin_shufflevector(high01, high23, 2, 3, 6, 7);
}

// The largest lane of a vector that holds no NaN.
inline float largestOf(const Floats& v) {
    Floats m = v;
    raiseTo(m, __builtin_shufflevector(m, m, 2, 3, 0, 1));
    raiseTo(m, __builtin_shufflevector(m, m, 1, 0, 3, 2));
    return m[0];
}

} // namespace zu::simd
