// The phase of a synthesised half-wave, position after position: each phase is the previous
// one plus the increment, rounded to single precision and brought back into (-1, 1].
#pragma once

#include <cmath>

#include "wave_shapes.h"

namespace zu::tarvel {

// How a chain brings its phase back: one step of 2 at most (increments up to 2), a known even
// number and then one step at most (increments up to kLargest), or wrapPhase's general way.
enum class Step { kPlain, kEven, kGeneral };

class PhaseChain {
public:
    static constexpr float kLargest = 1024.0f;

    PhaseChain(float start, float increment) : phase(start), increment(increment) {
        // For increments from 2 to kLargest the sum p + increment lies within 2 of a whole
        // multiple of 2 known in advance: subtracting that multiple is exact, and leaves at
        // most one step of 2. Larger (or non-finite) increments take the general reduction.
        if (!(increment <= kLargest)) {
            way = Step::kGeneral;
        } else if (increment > 2.0f) {
            way = Step::kEven;
            evenPart = static_cast<float>(2.0 * (std::ceil(increment / 2.0) - 1.0));
        }
    }

    // The phase that next returns.
    float current() const { return phase; }

    // The way the increment needs, for next.
    Step step() const { return way; }

    // The current phase; moves on to the next. S must be step().
    template <Step S> float next() {
        const float p = phase;
        if constexpr (S == Step::kGeneral) {
            phase = phase + increment;
            if (phase > 1.0f) phase = wrapPhase(phase);
        } else {
            // A second step of 2 is rare after evenPart, so a branch, off the chain's path.
            float r = phase + increment;
            if constexpr (S == Step::kEven) r = r - evenPart;
            if (r > 1.0f) r = r - 2.0f;
            phase = r;
        }
        return p;
    }

private:
    float phase;
    float increment;
    float evenPart = 0.0f;
    Step way = Step::kPlain;
};

} // namespace zu::tarvel
