/*
 * Builds the synthesisers. Each shape and fold choice becomes template code whose inner loop,
 * blendEach, walks a pass four ring positions at a time. blendInto picks the mix per pass (Blend,
 * or TinyBlend for a tiny wet gain) and either reuses remembered shape values through blendKnown
 * or works them out from a PhaseChain through blend. synthesiserFor turns a runtime shape, fold
 * flag and instruction set into the matching trio of function pointers, with AVX2 builds of single
 * and pair where ZU_AVX2_ROUTINE is defined.
 */
#include "synthesis.h"

#include <type_traits>

#include "exact_products.h"
#include "phase_chain.h"
#include "simd.h"
#include "wave_shapes.h"

namespace zu::tarvel {

namespace {

// ring value × dry + shape value × wet, in two steps: the shape values' part, then the blend
// of each ring's values with it.
struct Blend {
    float dry;
    float wet;

    // The wet part is worked out once per shape value, and for a pair it is shared by both rings.
    simd::Floats shaped(const simd::Floats& w) const { return w * wet; }
    float shaped(float w) const { return w * wet; }
    simd::Floats operator()(const simd::Floats& old, const simd::Floats& part) const {
        return old * dry + part;
    }
    float operator()(float old, float part) const { return old * dry + part; }
};

// Blend's results to the bit for a wet gain below the smallest normal float, where nearly every
// product is denormal.
template <bool Avx2> struct TinyBlend {
    // Each ExactScale carries its own bound and step factor, built anew for each pass that takes
    // this mix.
    ExactScale dry;
    ExactScale wet;

    // exactly skips apply's check for lanes that need no steps, since at such wet gains the shape
    // values mostly do need them.
    [[gnu::always_inline]] simd::Floats shaped(const simd::Floats& w) const {
        return wet.exactly<Avx2>(w);
    }
    float shaped(float w) const { return wet.apply(w); }
    [[gnu::always_inline]] simd::Floats operator()(const simd::Floats& old,
                                                   const simd::Floats& part) const {
        // The old ring values go through apply, which takes the plain product when no lane is
        // small and nonzero, and the exact way otherwise.
        return dry.apply<Avx2>(old) + part;
    }
    float operator()(float old, float part) const { return dry.apply(old) + part; }
};

// Folding is chosen at compile time, so unfolded shapes carry no fold work; T is a float or four
// floats.
template <int Shape, bool Fold, class T> T shapeAt(T phase, float foldGain) {
    const T w = waveValue<Shape>(phase);
    if constexpr (Fold)
        return foldBack(w, foldGain);
    else
        return w;
}

// One pass, four positions at a time where they lie before the ring's end, one at a time
// after; lanes past the pass's last position keep the ring's values. With Pair, into both
// rings. `shapeValues(k, lanes)` gives the shape values of the pass's positions k to
// k + lanes - 1 (lanes 4 or 1). Stops once `limit` positions or more are done and leaves `pass`
// at what is left of it.
template <bool Pair, class Mix, class ShapeValues>
[[gnu::always_inline]] inline void blendEach(float* ring, float* otherRing, std::int32_t ringSize,
                                             Pass& pass, std::int32_t limit, const Mix& mix,
                                             ShapeValues&& shapeValues) {
    std::int32_t pos = pass.start;
    std::int32_t count = pass.count;
    const simd::Ints lanes{0, 1, 2, 3};
    // k counts positions done in the pass and indexes the shape values. The loop ends once the
    // pass is used up or limit is reached, and a group of four can overshoot limit by up to three.
    for (std::int32_t k = 0; count > 0 && limit > 0;) {
        // A group needs all four positions before the ring's end; otherwise single positions carry
        // on until pos wraps. Example: ringSize 10, start 7, count 6 blends 7, 8 and 9 one at a
        // time, then 0 to 2 as a group whose fourth lane keeps position 3's value.
        if (pos + 4 <= ringSize) {
            const simd::Floats part = mix.shaped(shapeValues(k, simd::Floats{}));
            // Lanes at or past count write back what they read: the up-to-three positions after
            // the pass's last one.
            const simd::Ints inPass = lanes < count;
            const simd::Floats old = simd::load(ring + pos);
            simd::store(ring + pos, inPass ? mix(old, part) : old);
            if constexpr (Pair) {
                const simd::Floats otherOld = simd::load(otherRing + pos);
                simd::store(otherRing + pos, inPass ? mix(otherOld, part) : otherOld);
            }
            pos += 4;
            count -= 4;
            limit -= 4;
            k += 4;
            // A group can end exactly at the ring's end, and pos wraps there.
            if (pos == ringSize) pos = 0;
        } else {
            const float part = mix.shaped(shapeValues(k, 0.0f));
            ring[pos] = mix(ring[pos], part);
            if constexpr (Pair) otherRing[pos] = mix(otherRing[pos], part);
            if (++pos == ringSize) pos = 0;
            --count;
            --limit;
            ++k;
        }
    }
    pass.start = pos;
    // count goes negative after a partial last group; it is stored as 0 so the pass reads as done.
    pass.count = count > 0 ? count : 0;
}

// blendEach with the shape values worked out from the phase chain: their phases one after the
// other, then the values side by side; each kept in `keep` when that is not null.
template <int Shape, bool Fold, bool Pair, Step S, class Mix>
void blendWith(PhaseChain& chain, float* ring, float* otherRing, std::int32_t ringSize, Pass& pass,
               std::int32_t limit, const Mix& mix, float foldGain, float* keep) {
    // The second argument only selects float or four floats, and its value is unused. Phases come
    // one at a time, since each depends on the previous one; only the shape values are worked out
    // four wide.
    const auto workedOut = [&]<class T>(std::int32_t k, T) __attribute__((always_inline)) {
        if constexpr (std::is_same_v<T, float>) {
            const float w = shapeAt<Shape, Fold>(chain.template next<S>(), foldGain);
            if (keep) keep[k] = w;
            return w;
        } else {
            const float p0 = chain.template next<S>();
            const float p1 = chain.template next<S>();
            const float p2 = chain.template next<S>();
            const float p3 = chain.template next<S>();
            const simd::Floats w = shapeAt<Shape, Fold>(simd::Floats{p0, p1, p2, p3}, foldGain);
            // A partial group still stores four values, hence keep's room for three more than the
            // pass's positions.
            if (keep) simd::store(keep + k, w);
            return w;
        }
    };
    blendEach<Pair>(ring, otherRing, ringSize, pass, limit, mix, workedOut);
    // When the pass stops with positions left, every step the chain took belonged to a position
    // done, so this is the next position's phase.
    pass.phase = chain.current();
}

template <int Shape, bool Fold, bool Pair, class Mix>
void blend(float* ring, float* otherRing, std::int32_t ringSize, Pass& pass, std::int32_t limit,
           const Mix& mix, float foldGain, float* keep) {
    // A fresh chain is built from the pass's phase on each call; the switch turns its runtime way
    // into a template argument, so next has no branch on it per position.
    PhaseChain chain(pass.phase, pass.increment);
    switch (chain.step()) {
    case Step::kPlain:
        return blendWith<Shape, Fold, Pair, Step::kPlain>(chain, ring, otherRing, ringSize, pass,
                                                          limit, mix, foldGain, keep);
    case Step::kEven:
        return blendWith<Shape, Fold, Pair, Step::kEven>(chain, ring, otherRing, ringSize, pass,
                                                         limit, mix, foldGain, keep);
    case Step::kGeneral:
        return blendWith<Shape, Fold, Pair, Step::kGeneral>(chain, ring, otherRing, ringSize, pass,
                                                            limit, mix, foldGain, keep);
    }
}

// blendEach of a whole pass with shape values known from an earlier pass.
template <bool Pair, class Mix>
[[gnu::always_inline]] inline void blendKnown(float* ring, float* otherRing, std::int32_t ringSize,
                                              Pass& pass, const Mix& mix, const float* known) {
    // known is indexed by the pass's own position count, and a partial last group reads up to
    // three values past the pass.
    const auto read = [known]<class T>(std::int32_t k, T) __attribute__((always_inline)) {
        if constexpr (std::is_same_v<T, float>)
            return known[k];
        else
            return simd::load(known + k);
    };
    // limit is the pass's count, so one call uses the whole pass up.
    blendEach<Pair>(ring, otherRing, ringSize, pass, pass.count, mix, read);
}

// A pass into one ring (Pair false: otherRing unused) or into two.
template <int Shape, bool Fold, bool Pair, bool Avx2>
void blendInto(float* ring, float* otherRing, std::int32_t ringSize, Pass& pass, std::int32_t limit,
               float dry, float foldGain, Memo memo) {
    const auto into = [&](const auto& mix) __attribute__((always_inline)) {
        // A known memo skips the phase chain entirely and leaves pass.phase as it was.
        if (memo.known)
            blendKnown<Pair>(ring, otherRing, ringSize, pass, mix, memo.known);
        else
            blend<Shape, Fold, Pair>(ring, otherRing, ringSize, pass, limit, mix, foldGain,
                                     memo.keep);
    };
    if (tinyWet(pass.wet))
        into(TinyBlend<Avx2>{ExactScale(dry), ExactScale(pass.wet)});
    else
        into(Blend{dry, pass.wet});
}

template <int Shape, bool Fold>
void blendSingle(float* ring, std::int32_t ringSize, Pass& pass, std::int32_t limit, float dry,
                 float foldGain, Memo memo) {
    // The ring is passed as otherRing as well; with Pair false it is never touched.
    blendInto<Shape, Fold, false, false>(ring, ring, ringSize, pass, limit, dry, foldGain, memo);
}

template <int Shape, bool Fold>
void blendPair(float* ring, float* otherRing, std::int32_t ringSize, Pass& pass, float dry,
               float foldGain, Memo memo) {
    // A pair always runs the whole pass: its limit is the pass's count.
    blendInto<Shape, Fold, true, false>(ring, otherRing, ringSize, pass, pass.count, dry, foldGain,
                                        memo);
}

template <int Shape, bool Fold>
void values(float* out, std::int32_t count, float phase, float increment, float foldGain) {
    // This uses the same chain and shape as the blends, so its values match what a blend works out
    // at those phases; here the way is tested at each position instead.
    PhaseChain chain(phase, increment);
    const Step step = chain.step();
    for (std::int32_t k = 0; k < count; ++k) {
        const float p = step == Step::kPlain  ? chain.next<Step::kPlain>()
                        : step == Step::kEven ? chain.next<Step::kEven>()
                                              : chain.next<Step::kGeneral>();
        out[k] = shapeAt<Shape, Fold>(p, foldGain);
    }
}

#if defined(ZU_AVX2_ROUTINE)
template <int Shape, bool Fold>
[[ZU_AVX2_ROUTINE]] void blendSingleAvx2(float* ring, std::int32_t ringSize, Pass& pass,
                                         std::int32_t limit, float dry, float foldGain, Memo memo) {
    // This is the same body with Avx2 true, so TinyBlend's ExactScale takes its AVX2 routine, and
    // everything inlined here is compiled for AVX2, BMI1 and BMI2.
    blendInto<Shape, Fold, false, true>(ring, ring, ringSize, pass, limit, dry, foldGain, memo);
}

template <int Shape, bool Fold>
[[ZU_AVX2_ROUTINE]] void blendPairAvx2(float* ring, float* otherRing, std::int32_t ringSize,
                                       Pass& pass, float dry, float foldGain, Memo memo) {
    blendInto<Shape, Fold, true, true>(ring, otherRing, ringSize, pass, pass.count, dry, foldGain,
                                       memo);
}
#endif

template <int Shape, bool Fold> Synthesiser synthesiser(InstructionSet set) {
#if defined(ZU_AVX2_ROUTINE)
    // values has no AVX2 build; both sets share the same one.
    if (set == InstructionSet::kAvx2)
        return {blendSingleAvx2<Shape, Fold>, blendPairAvx2<Shape, Fold>, values<Shape, Fold>};
#endif
    (void)set;
    return {blendSingle<Shape, Fold>, blendPair<Shape, Fold>, values<Shape, Fold>};
}

template <int Shape> Synthesiser synthesiser(bool fold, InstructionSet set) {
    // Square ignores fold and always takes the unfolded synthesiser.
    if constexpr (Shape == kSquare) return synthesiser<Shape, false>(set);
    return fold ? synthesiser<Shape, true>(set) : synthesiser<Shape, false>(set);
}

} // namespace

Synthesiser synthesiserFor(int shape, bool fold, InstructionSet set) {
    switch (shape) {
    case kSine:
        return synthesiser<kSine>(fold, set);
    case kTriangle:
        return synthesiser<kTriangle>(fold, set);
    case kSquare:
        return synthesiser<kSquare>(fold, set);
    case kSawUp:
        return synthesiser<kSawUp>(fold, set);
    case kSawDown:
        return synthesiser<kSawDown>(fold, set);
    case kExpUp:
        return synthesiser<kExpUp>(fold, set);
    default:
        // Any shape outside the six named cases gets the kExpDown synthesiser, not only kExpDown
        // itself.
        return synthesiser<kExpDown>(fold, set);
    }
}

} // namespace zu::tarvel
