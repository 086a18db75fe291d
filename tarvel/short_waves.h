// The shape values of short half-waves, worked out once for the current settings: a half-wave
// of n samples (1 to kLongest) spans n + 1 ring positions whose phases, and so values, depend
// only on n, its polarity and the settings. They are laid out for blending four ring positions
// at a time from a position that is a multiple of four, so that half-waves that follow one
// another read the ring positions they share exactly as the one before wrote them.
#pragma once

#include <bit>
#include <cstdint>

#include "simd.h"
#include "synthesis.h"

namespace zu::tarvel {

class ShortWaves {
public:
    static constexpr std::int32_t kLongest = 7;
    static constexpr std::int32_t kGroups = 3; // of four positions: at most 3 + kLongest + 1

    // Works the rows and the synthesiser out again unless they were made for the same
    // settings. Audio thread.
    void prepare(int shape, float cycles, float foldGain, bool fold, float positiveStart,
                 float negativeStart) {
        const Key key{shape, std::bit_cast<std::uint32_t>(cycles),
                      std::bit_cast<std::uint32_t>(foldGain), fold};
        if (!(key == made)) make(key, positiveStart, negativeStart);
    }

    // The synthesiser of the settings last prepared.
    const Synthesiser& synthesiser() const { return synthesiserMade; }

    // Blends the half-wave of n samples (1 to kLongest) of polarity 1 (positive) or 2 that
    // starts at ring position `start` into the ring: value × dry + shape value × wet. Reads and
    // writes positions start & ~3 to that + 4 × kGroups - 1 (always all of them: a count that
    // followed n would be a branch that noise mispredicts), which must lie in the ring; those
    // outside the half-wave keep their values.
    void blend(float* ring, std::int32_t start, std::int32_t n, std::int32_t polarity, float wet,
               float dry) const {
        const std::int32_t offset = start & 3;
        const simd::Floats* values = rows[offset][polarity - 1][n];
        const simd::Ints* inside = lanes[offset][n];
        float* p = ring + (start - offset);
        for (std::int32_t g = 0; g < kGroups; ++g) {
            const simd::Floats a = simd::load(p + 4 * g);
            simd::store(p + 4 * g, inside[g] ? a * dry + values[g] * wet : a);
        }
    }

private:
    struct Key {
        int shape = -1;
        std::uint32_t cycles = 0;
        std::uint32_t foldGain = 0;
        bool fold = false;
        bool operator==(const Key&) const = default;
    };
    Key made;
    Synthesiser synthesiserMade{};

    void make(const Key& key, float positiveStart, float negativeStart);
    // By the start's position within its four, the polarity and n.
    simd::Floats rows[4][2][kLongest + 1][kGroups] = {};
    simd::Ints lanes[4][kLongest + 1][kGroups] = {};
};

} // namespace zu::tarvel
