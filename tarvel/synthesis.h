// Writing synthetic half-waves into a delay ring.
#pragma once

#include <cstdint>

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

// Blends passes into a ring, in order: ring value × dry + shape value × wet. `pair` does the
// same passes for two rings at once, each pass of the other ring with its own wet gain (the
// other passes have the same positions and phases). A pass may rewrite the three positions
// after its last one with the values they hold.
struct Synthesiser {
    using Single = void (*)(float* ring, std::int32_t ringSize, const Pass* passes,
                            std::int32_t count, float dry, float foldGain);
    using Pair = void (*)(float* ring, float* otherRing, std::int32_t ringSize, const Pass* passes,
                          const Pass* otherPasses, std::int32_t count, float dry, float foldGain);
    // The shape values of `count` positions from `phase` in steps of `increment`, folded as
    // the blends fold them.
    using Values = void (*)(float* out, std::int32_t count, float phase, float increment,
                            float foldGain);
    Single single;
    Pair pair;
    Values values;
};

// The synthesiser of a shape (0 to 6), with or without fold-back distortion; Square is never
// folded.
Synthesiser synthesiserFor(int shape, bool fold);

} // namespace zu::tarvel
