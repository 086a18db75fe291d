// Writing synthetic half-waves into a delay ring.
#pragma once

#include <cmath>
#include <cstdint>

#include "instruction_set.h"
#include "simd.h"

namespace zu::tarvel {

// One half-wave to synthesise: `count` ring positions from `start` (wrapping at the ring's
// end), the phase running from `phase` in steps of `increment`, the shape scaled by `wet`.
struct Pass {
    std::int32_t start;
    std::int32_t count;
    float phase;
    float increment;
    float wet;
};

// Shape values a whole pass takes instead of working them out (`known`), or keeps as it works
// them out (`keep`, with room for three more than the pass has positions); either may be null.
struct Memo {
    const float* known = nullptr;
    float* keep = nullptr;
};

// Blends a pass into a ring: ring value × dry + shape value × wet. `single` blends the first
// `limit` positions of the pass, or a few more (up to a multiple of four), and leaves `pass` at
// what is left of it (count 0 when done); a memo only for a whole pass. `pair` blends the whole
// pass into two rings at once (the shape values' part worked out once for both) and leaves `pass`
// used up. A pass may rewrite the three positions after its last one with the values they hold.
struct Synthesiser {
    using Single = void (*)(float* ring, std::int32_t ringSize, Pass& pass, std::int32_t limit,
                            float dry, float foldGain, Memo memo);
    // Passes go by reference: a copy built field by field and read back whole would wait for
    // the fields' stores.
    using Pair = void (*)(float* ring, float* otherRing, std::int32_t ringSize, Pass& pass,
                          float dry, float foldGain, Memo memo);
    // The shape values of `count` positions from `phase` in steps of `increment`, folded as
    // the blends fold them.
    using Values = void (*)(float* out, std::int32_t count, float phase, float increment,
                            float foldGain);
    Single single;
    Pair pair;
    Values values;
};

// Whether a pass of this wet gain, near the smallest normal float, makes its products denormal
// (shape values are 0 or above 2^-34 in size): the synthesiser then works them out in double
// precision, to the same bits.
inline constexpr float kTinyWet = 0x1p-100f;
inline bool tinyWet(float wet) {
    return simd::kExactDoubles && std::fabs(wet) < kTinyWet;
}

// What is left of a long half-wave whose synthesis runs a little ahead of the read position,
// with the settings of the block that found it. Audio thread.
struct Pending {
    Pass pass{}; // count 0: nothing left
    Synthesiser::Single single = nullptr;
    float dry = 0.0f;
    float foldGain = 0.0f;

    // Blends the next `limit` positions left (or a few more).
    void advance(float* ring, std::int32_t ringSize, std::int32_t limit) {
        single(ring, ringSize, pass, limit, dry, foldGain, Memo{});
    }
};

// The synthesiser of a shape (0 to 6), with or without fold-back distortion (Square is never
// folded), compiled for an instruction set.
Synthesiser synthesiserFor(int shape, bool fold, InstructionSet set);

} // namespace zu::tarvel
