// Short half-waves that follow one another, gathered and then blended into the ring in one
// sweep: blending each on its own would make every half-wave wait for the ring positions the
// one before just stored.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>

#include "short_waves.h"
#include "simd.h"

namespace zu::tarvel {

// A run of half-waves, each starting where the one before ends: position `first` takes the
// first one's value at its start, every later position up to `last` the value of the half-wave
// it ends or lies inside, and each position where a half-wave starts then also that one's
// start value (in that order, as blending them one by one does). Audio thread.
class WaveStage {
public:
    // The longest chunk, and the positions a run of its half-waves may span from the chunk's
    // base (see begin): a short half-wave ending in it starts at most kLongest positions before.
    static constexpr std::int32_t kLongestChunk = 64;
    static constexpr std::int32_t kSize = kLongestChunk + 32;

    // Starts a chunk whose first stored sample goes to ring position w, in a ring of
    // `ringSize` positions. Nothing may be staged.
    void begin(std::int32_t w, std::int32_t ringSize) {
        base = (w & ~3) - 8;
        lastStart = std::min(base + kSize - 20, ringSize - 8 - ShortWaves::kLongest);
    }

    // Whether a short half-wave ending in the chunk from ring position `start` can be staged:
    // it does not wrap (a wrapped one starts near the ring's end, past lastStart), and the eight
    // positions from its last one lie in the ring.
    bool fits(std::int32_t start) const { return start <= lastStart; }

    // Adds the half-wave of n samples from `start` (which must fit, and start where the last
    // one staged ended) of polarity 1 or 2, its values scaled by `wet`. Wide: with eight lanes
    // at a time (one register where the routine is compiled for AVX2).
    template <bool Wide>
    void add(std::int32_t start, std::int32_t n, std::int32_t polarity, float wet,
             const ShortWaves& waves) {
        const std::int32_t i = start - base;
        const float* tail = waves.tail(polarity, n);
        if constexpr (Wide) {
            simd::store8(tails + i + 1, simd::load8(tail) * wet);
        } else {
            simd::store(tails + i + 1, simd::load(tail) * wet);
            simd::store(tails + i + 5, simd::load(tail + 4) * wet);
        }
        heads[i] = waves.head(polarity, n) * wet;
        headAt[i] = -1;
        first = first < start ? first : start;
        last = start + n;
    }

    // Blends the run into the ring (and the other ring, unless null): value × dry + staged
    // value, and empties the stage. Four or eight positions at a time from the first's four:
    // those past the run are rewritten with the values they hold.
    template <bool Wide> void flush(float* ring, float* otherRing, float dry) {
        if (first == kNone) return;
        if constexpr (Wide) {
            const simd::Ints8 lanes{0, 1, 2, 3, 4, 5, 6, 7};
            for (std::int32_t pos = first & ~3; pos <= last; pos += 8) {
                const std::int32_t i = pos - base;
                const simd::Ints8 at = lanes + pos;
                const simd::Ints8 inTail = (at > first) & (at <= last);
                const simd::Ints8 inHead = simd::load8(headAt + i);
                const simd::Floats8 tail = simd::load8(tails + i);
                const simd::Floats8 head = simd::load8(heads + i);
                simd::store8(headAt + i, simd::Ints8{});
                blend(ring + pos, inTail, tail, inHead, head, dry);
                if (otherRing) blend(otherRing + pos, inTail, tail, inHead, head, dry);
            }
        } else {
            const simd::Ints lanes{0, 1, 2, 3};
            for (std::int32_t pos = first & ~3; pos <= last; pos += 4) {
                const std::int32_t i = pos - base;
                const simd::Ints at = lanes + pos;
                const simd::Ints inTail = (at > first) & (at <= last);
                const simd::Ints inHead = simd::load(headAt + i);
                const simd::Floats tail = simd::load(tails + i);
                const simd::Floats head = simd::load(heads + i);
                simd::store(headAt + i, simd::Ints{});
                blend(ring + pos, inTail, tail, inHead, head, dry);
                if (otherRing) blend(otherRing + pos, inTail, tail, inHead, head, dry);
            }
        }
        first = kNone;
    }

private:
    static constexpr std::int32_t kNone = INT_MAX;

    // value × dry + tail where inTail, then × dry + head where inHead, at p.
    static void blend(float* p, const simd::Ints& inTail, const simd::Floats& tail,
                      const simd::Ints& inHead, const simd::Floats& head, float dry) {
        simd::Floats v = simd::load(p);
        v = inTail ? v * dry + tail : v;
        v = inHead ? v * dry + head : v;
        simd::store(p, v);
    }

    static void blend(float* p, const simd::Ints8& inTail, const simd::Floats8& tail,
                      const simd::Ints8& inHead, const simd::Floats8& head, float dry) {
        simd::Floats8 v = simd::load8(p);
        v = inTail ? v * dry + tail : v;
        v = inHead ? v * dry + head : v;
        simd::store8(p, v);
    }

    std::int32_t base = 0;
    std::int32_t lastStart = 0;
    std::int32_t first = kNone;
    std::int32_t last = 0;
    // By position from base: the staged value of the half-wave a position ends or lies in
    // (lanes past `last` are stale), and where a half-wave starts its start value.
    alignas(16) float tails[kSize] = {};
    alignas(16) float heads[kSize] = {};
    alignas(16) std::int32_t headAt[kSize] = {};
};

} // namespace zu::tarvel
