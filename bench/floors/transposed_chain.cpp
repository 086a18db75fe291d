#include "floors.h"
#include "phase_chain.h"

namespace zu::bench {

namespace {
// ZuTarvel2 at transpose 100 on the 441 Hz sine: half-waves of 50 frames, 101 half-cycles each.
constexpr float kIncrement = 101.0f / 50.0f;
float phase = -1.0f;
} // namespace

void transposedChain(float**, float**, VstInt32 frames) {
    tarvel::PhaseChain chain(phase, kIncrement);
    for (VstInt32 i = 0; i < frames; ++i)
        chain.next<tarvel::Step::kEven>();
    phase = chain.next<tarvel::Step::kEven>();
}

} // namespace zu::bench
