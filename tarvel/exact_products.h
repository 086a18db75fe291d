// Products of floats that may be denormal, worked out without denormal arithmetic.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "simd.h"

namespace zu::tarvel {

// Multiplies floats by a factor b (finite, ≥ 0), rounded as the single-precision product rounds
// it, with no denormal result of an arithmetic operation (which costs the processor many times a
// plain one), and for b ≤ 2 no denormal operand either. A lane whose size lies below a bound
// chosen from b (about 1.5 × 2^-126 / b) has a product below 2^-125, where floats are whole
// multiples of 2^-149: its size in those steps, worked out exactly in double precision and rounded
// to a whole number (ties to even), is the float's bits. Any other lane's product is at least
// 2^-126: the plain one. Needs exact double lanes (simd::kExactDoubles), little-endian. `Avx2`
// in routines compiled for AVX2.
class ExactScale {
public:
    explicit ExactScale(float b) : factor(b), stepFactor(b * 0x1p149), smallBelow(smallBound(b)) {}

    // The plain product where no lane needs the steps (zeros, large lanes), as most often; for
    // b = 1 the lanes themselves (a NaN made quiet, as a product makes it).
    template <bool Avx2> [[gnu::always_inline]] simd::Floats apply(const simd::Floats& a) const {
        if (unity) return (simd::Floats)((simd::Ints)a | ((a != a) & kQuietBit));
        const simd::Floats size = simd::magnitude(a);
        if (simd::laneBits((size < smallBelow) & (size > simd::Floats{})) == 0) return a * factor;
        return exactly<Avx2>(a);
    }

    float apply(float a) const {
        if (unity) return a != a ? a * factor : a;
        const float size = std::fabs(a);
        if (!(size < smallBelow && size > 0.0f)) return a * factor;
        return exactly<false>(simd::Floats{a, 0.0f, 0.0f, 0.0f})[0];
    }

    // Every lane the exact way, for lanes that mostly need it.
    template <bool Avx2> [[gnu::always_inline]] simd::Floats exactly(const simd::Floats& a) const {
        using simd::Ints;
        const simd::Floats size = simd::magnitude(a);
        const Ints small = size < smallBelow;
        const simd::Floats wide = (simd::Floats)((Ints)a & ~small) * factor;
        const simd::Floats smallSize = (simd::Floats)((Ints)size & small);
        // 1.5 × 2^52 rounds a number below 2^51 to a whole one, whose bits are the low ones.
        const Ints steps = Avx2 ? simd::lowBitsOfScaled8(smallSize, stepFactor, 0x1.8p52)
                                : simd::lowBitsOfScaled(smallSize, stepFactor, 0x1.8p52);
        return (simd::Floats)((Ints)wide | ((steps | ((Ints)a & kSignBit)) & small));
    }

private:
    static float smallBound(float b) {
        if (b == 0.0f) return FLT_MIN; // a plain product is zero; only denormal operands avoided
        const double bound = 0x1.8p-126 / static_cast<double>(b);
        if (bound > FLT_MAX) return INFINITY;
        const float rounded = static_cast<float>(bound);
        // Below 2^-126 with b ≤ 2 the product stays below 2^-125.
        return b <= 2.0f && rounded < FLT_MIN ? FLT_MIN : rounded;
    }

    static constexpr std::int32_t kQuietBit = 0x00400000;

    float factor;
    double stepFactor;
    float smallBelow;
    bool unity = factor == 1.0f;
};

} // namespace zu::tarvel
