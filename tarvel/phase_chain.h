// The phase of a synthesised half-wave, position after position: each phase is the previous
// one plus the increment, rounded to single precision and brought back into (-1, 1].
#pragma once

#include <cmath>

#include "wave_shapes.h"

namespace zu::tarvel {

class PhaseChain {
public:
    PhaseChain(float start, float increment) : phase(start), increment(increment) {
        // For increments up to kLargest the sum p + increment lies within 2 of a whole multiple
        // of 2 known in advance: subtracting that multiple is exact, and leaves at most one
        // step of 2. Larger (or non-finite) increments take wrapPhase's general reduction.
        general = !(increment <= kLargest);
        if (increment > 2.0f)
            evenPart = static_cast<float>(2.0 * (std::ceil(increment / 2.0) - 1.0));
    }

    // The current phase; moves on to the next.
    float next() {
        const float p = phase;
        if (general) {
            phase = phase + increment;
            if (phase > 1.0f) phase = wrapPhase(phase);
        } else {
            const float r = (phase + increment) - evenPart;
            phase = r > 1.0f ? r - 2.0f : r;
        }
        return p;
    }

private:
    static constexpr float kLargest = 1024.0f;
    float phase;
    float increment;
    float evenPart = 0.0f;
    bool general;
};

} // namespace zu::tarvel
