/*
 * Scales a sample by 2^(bits-1), adds the difference of two uniform values as dither, rounds,
 * clamps and shifts left. With 16 bits and no dither, 0.5 becomes 16384 << 16, and 1.0 clips to
 * 32767 << 16.
 */
#include "quantiser.h"

#include <cmath>

namespace zu::host {

Quantiser::Quantiser(int bits, bool dither)
    : scale(std::ldexp(1.0f, bits - 1)), shift(32 - bits), dithered(dither) {}

float Quantiser::uniform() {
    // xorshift32
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The top 24 bits of the state, times 2^-24, give a value from 0 up to but not including 1.
    return static_cast<float>(state >> 8) * (1.0f / 16777216.0f);
}

std::int32_t Quantiser::operator()(float sample) {
    float scaled = sample * scale;
    if (dithered) scaled += uniform() - uniform();
    float rounded = std::nearbyint(scaled);
    if (!(rounded >= -scale)) { // also NaN
        rounded = -scale;
        ++clips;
    } else if (rounded > scale - 1.0f) {
        rounded = scale - 1.0f;
        ++clips;
    }
    return static_cast<std::int32_t>(rounded) * (std::int32_t{1} << shift);
}

} // namespace zu::host
