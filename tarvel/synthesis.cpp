#include "synthesis.h"

#include "phase_chain.h"
#include "simd.h"
#include "wave_shapes.h"

namespace zu::tarvel {

namespace {

template <int Shape, bool Fold, class T> T shapeAt(T phase, float foldGain) {
    const T w = waveValue<Shape>(phase);
    if constexpr (Fold)
        return foldBack(w, foldGain);
    else
        return w;
}

// One pass, four positions at a time where they lie before the ring's end: their phases one
// after the other, then their shape values side by side; lanes past the pass's last position
// keep the ring's values.
template <int Shape, bool Fold, bool Pair, Step S>
void blendWith(PhaseChain& chain, float* ring, float* otherRing, std::int32_t ringSize,
               const Pass& pass, float otherWet, float dry, float foldGain) {
    const float wet = pass.wet;
    std::int32_t pos = pass.start;
    std::int32_t count = pass.count;
    const simd::Ints lanes{0, 1, 2, 3};
    while (count > 0) {
        if (pos + 4 <= ringSize) {
            const float p0 = chain.template next<S>();
            const float p1 = chain.template next<S>();
            const float p2 = chain.template next<S>();
            const float p3 = chain.template next<S>();
            const simd::Floats w = shapeAt<Shape, Fold>(simd::Floats{p0, p1, p2, p3}, foldGain);
            const simd::Ints inPass = lanes < count;
            const simd::Floats old = simd::load(ring + pos);
            simd::store(ring + pos, inPass ? old * dry + w * wet : old);
            if constexpr (Pair) {
                const simd::Floats otherOld = simd::load(otherRing + pos);
                simd::store(otherRing + pos, inPass ? otherOld * dry + w * otherWet : otherOld);
            }
            pos += 4;
            count -= 4;
            if (pos == ringSize) pos = 0;
        } else {
            const float w = shapeAt<Shape, Fold>(chain.template next<S>(), foldGain);
            ring[pos] = ring[pos] * dry + w * wet;
            if constexpr (Pair) otherRing[pos] = otherRing[pos] * dry + w * otherWet;
            if (++pos == ringSize) pos = 0;
            --count;
        }
    }
}

template <int Shape, bool Fold, bool Pair>
void blend(float* ring, float* otherRing, std::int32_t ringSize, const Pass& pass, float otherWet,
           float dry, float foldGain) {
    PhaseChain chain(pass.phase, pass.increment);
    switch (chain.step()) {
    case Step::kPlain:
        return blendWith<Shape, Fold, Pair, Step::kPlain>(chain, ring, otherRing, ringSize, pass,
                                                          otherWet, dry, foldGain);
    case Step::kEven:
        return blendWith<Shape, Fold, Pair, Step::kEven>(chain, ring, otherRing, ringSize, pass,
                                                         otherWet, dry, foldGain);
    case Step::kGeneral:
        return blendWith<Shape, Fold, Pair, Step::kGeneral>(chain, ring, otherRing, ringSize, pass,
                                                            otherWet, dry, foldGain);
    }
}

template <int Shape, bool Fold>
void blendSingle(float* ring, std::int32_t ringSize, const Pass* passes, std::int32_t count,
                 float dry, float foldGain) {
    for (std::int32_t i = 0; i < count; ++i)
        blend<Shape, Fold, false>(ring, ring, ringSize, passes[i], 0.0f, dry, foldGain);
}

template <int Shape, bool Fold>
void blendPair(float* ring, float* otherRing, std::int32_t ringSize, const Pass* passes,
               const Pass* otherPasses, std::int32_t count, float dry, float foldGain) {
    for (std::int32_t i = 0; i < count; ++i)
        blend<Shape, Fold, true>(ring, otherRing, ringSize, passes[i], otherPasses[i].wet, dry,
                                 foldGain);
}

template <int Shape, bool Fold>
void values(float* out, std::int32_t count, float phase, float increment, float foldGain) {
    PhaseChain chain(phase, increment);
    const Step step = chain.step();
    for (std::int32_t k = 0; k < count; ++k) {
        const float p = step == Step::kPlain  ? chain.next<Step::kPlain>()
                        : step == Step::kEven ? chain.next<Step::kEven>()
                                              : chain.next<Step::kGeneral>();
        out[k] = shapeAt<Shape, Fold>(p, foldGain);
    }
}

template <int Shape, bool Fold> constexpr Synthesiser synthesiser() {
    return {blendSingle<Shape, Fold>, blendPair<Shape, Fold>, values<Shape, Fold>};
}

template <int Shape> constexpr Synthesiser synthesiser(bool fold) {
    if constexpr (Shape == kSquare) return synthesiser<Shape, false>();
    return fold ? synthesiser<Shape, true>() : synthesiser<Shape, false>();
}

} // namespace

Synthesiser synthesiserFor(int shape, bool fold) {
    switch (shape) {
    case kSine:
        return synthesiser<kSine>(fold);
    case kTriangle:
        return synthesiser<kTriangle>(fold);
    case kSquare:
        return synthesiser<kSquare>(fold);
    case kSawUp:
        return synthesiser<kSawUp>(fold);
    case kSawDown:
        return synthesiser<kSawDown>(fold);
    case kExpUp:
        return synthesiser<kExpUp>(fold);
    default:
        return synthesiser<kExpDown>(fold);
    }
}

} // namespace zu::tarvel
