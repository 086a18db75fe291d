// Four single-precision values side by side, for loops that handle four samples at once.
// Lane-wise arithmetic rounds exactly as the same operations on single floats.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace zu::tarvel {

using Floats4 = float __attribute__((vector_size(16)));
using Ints4 = std::int32_t __attribute__((vector_size(16)));

inline Floats4 load4(const float* p) {
    Floats4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void store4(float* p, Floats4 v) {
    std::memcpy(p, &v, sizeof v);
}

inline Floats4 abs4(Floats4 v) {
    return reinterpret_cast<Floats4>(reinterpret_cast<Ints4>(v) & 0x7fffffff);
}

inline Floats4 max4(Floats4 a, Floats4 b) {
    return a > b ? a : b;
}

// Bit k set where lane k of a comparison result is true.
inline unsigned laneBits(Ints4 mask) {
#if defined(__SSE__)
    return static_cast<unsigned>(_mm_movemask_ps(reinterpret_cast<__m128>(mask)));
#else
    return static_cast<unsigned>((mask[0] & 1) | (mask[1] & 2) | (mask[2] & 4) | (mask[3] & 8));
#endif
}

} // namespace zu::tarvel
