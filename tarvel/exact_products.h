// Products of floats that may be denormal, worked out without denormal arithmetic.
#pragma once

#include "simd.h"

namespace zu::tarvel {

// a × b in each lane, rounded as the single-precision product rounds it, with no denormal
// result of an arithmetic operation (which costs the processor many times a plain one): the
// product is exact in double precision; below 2^-125, where floats are whole multiples of 2^-149,
// adding 1.5 × 2^52 to its size in those steps rounds it to a whole number (ties to even) that
// is the float's bits. Needs exact double lanes (simd::kExactDoubles), little-endian.
[[gnu::always_inline]] inline simd::Floats products(const simd::Floats& a, double b) {
    using simd::Doubles;
    using simd::Ints;
    using simd::Longs;
    const Doubles lo = simd::widenLow(a) * b;
    const Doubles hi = simd::widenHigh(a) * b;
    const Longs smallLo = simd::magnitude(lo) < 0x1p-125;
    const Longs smallHi = simd::magnitude(hi) < 0x1p-125;
    const Doubles magic = Doubles{} + 0x1.8p52;
    const Ints steps =
        __builtin_shufflevector((Ints)(simd::magnitude(lo) * 0x1p149 + magic),
                                (Ints)(simd::magnitude(hi) * 0x1p149 + magic), 0, 2, 4, 6);
    const Ints sign = __builtin_shufflevector((Ints)lo, (Ints)hi, 1, 3, 5, 7) & kSignBit;
    const simd::Floats wide = __builtin_shufflevector(
        simd::narrow(smallLo ? Doubles{} : lo), simd::narrow(smallHi ? Doubles{} : hi), 0, 1, 4, 5);
    const Ints small = __builtin_shufflevector((Ints)smallLo, (Ints)smallHi, 0, 2, 4, 6);
    return small ? (simd::Floats)(steps | sign) : wide;
}

// a × b for one float, as products does it.
inline float product(float a, double b) {
    return products(simd::Floats{a, 0.0f, 0.0f, 0.0f}, b)[0];
}

} // namespace zu::tarvel
