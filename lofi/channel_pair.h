// The values of both channels in one frame, worked on together in lanes 0 and 1 of one vector
// (simd.h); lanes 2 and 3 are never read. Each result is, to the bit, what the same arithmetic
// gives on each channel alone.
#pragma once

#include <cstdint>

#include "lofi/quantiser.h"
#include "simd.h"

class ChannelPair {
public:
    ChannelPair() : v{} {}
    ChannelPair(float a, float b) : v{a, b, 0.0f, 0.0f} {}

    float operator[](int channel) const { return v[channel]; }

    // floor(x × scale) × step for both lanes: adding and taking away 1.5 × 2^52 rounds a double
    // below 2^51 to a whole number, one above it is corrected, and the sign of -0 is put back.
    // Larger products (inputs beyond about 6e10), and targets whose double lanes may be computed
    // wider, take the single-channel quantiser.
    ChannelPair quantised(const Quantiser& q) const {
        using zu::simd::Doubles;
        using zu::simd::Longs;
        if constexpr (zu::simd::kExactDoubles) {
            const Doubles p = zu::simd::widenLow(v) * q.scale();
            if (zu::simd::laneBits(zu::simd::magnitude(p) < 0x1p51) == 3) [[likely]] {
                const Doubles magic = Doubles{} + 0x1.8p52;
                Doubles r = (p + magic) - magic;
                r = r - (Doubles)((Longs)(p < r) & (Longs)(Doubles{} + 1.0));
                r = (Doubles)((Longs)r | ((Longs)p & INT64_MIN));
                return ChannelPair(zu::simd::narrow(r * q.step()));
            }
        }
        return {q(v[0]), q(v[1])};
    }

    // (1 - t) × from + t × to, each product and the sum rounded to single precision.
    static ChannelPair line(ChannelPair from, ChannelPair to, float t) {
        return ChannelPair((1.0f - t) * from.v + t * to.v);
    }

    // Per channel, the larger of |y| and this; a NaN in y leaves this unchanged.
    ChannelPair withPeakOf(ChannelPair y) const {
        return ChannelPair(zu::simd::larger(zu::simd::magnitude(y.v), v));
    }
    float largest() const { return v[0] > v[1] ? v[0] : v[1]; }

    void store(float* out0, float* out1) const {
        *out0 = v[0];
        *out1 = v[1];
    }
    void addTo(float* out0, float* out1) const {
        *out0 += v[0];
        *out1 += v[1];
    }

private:
    explicit ChannelPair(const zu::simd::Floats& lanes) : v(lanes) {}

    zu::simd::Floats v;
};
