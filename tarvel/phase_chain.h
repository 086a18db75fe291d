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

    // Whether the increment needs the general reduction, for next<true>.
    bool isGeneral() const { return general; }

    // The current phase; moves on to the next. General must be isGeneral().
    template <bool General> float next() {
        const float p = phase;
        if constexpr (General) {
            phase = phase + increment;
            if (phase > 1.0f) phase = wrapPhase(phase);
        } else {
            // With evenPart subtracted a second step of 2 is rare, so a branch.
            float r = (phase + increment) - evenPart;
            if (r > 1.0f) r = r - 2.0f;
            phase = r;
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
