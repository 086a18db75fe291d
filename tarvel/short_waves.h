// The shape values of short half-waves, worked out once for the current settings: a half-wave
// of n samples (1 to kLongest) spans n + 1 ring positions whose phases, and so values, depend
// only on n, its polarity and the settings. And those of the last few longer ones of each
// polarity, which the next of the same length (as a tone's mostly are) takes again.
#pragma once

#include <bit>
#include <cstdint>

#include "instruction_set.h"
#include "simd.h"
#include "synthesis.h"

namespace zu::tarvel {

class ShortWaves {
public:
    static constexpr std::int32_t kLongest = 7;

    // Works the values and the synthesiser out again unless they were made for the same
    // settings. Audio thread.
    void prepare(int shape, float cycles, float foldGain, bool fold, float positiveStart,
                 float negativeStart, InstructionSet set) {
        const Key key{shape, std::bit_cast<std::uint32_t>(cycles),
                      std::bit_cast<std::uint32_t>(foldGain), fold, set};
        if (!(key == made)) make(key, positiveStart, negativeStart);
    }

    // The synthesiser of the settings last prepared, for their instruction set.
    const Synthesiser& synthesiser() const { return synthesiserMade; }

    // The value of the first position of the half-wave of n samples (1 to kLongest) of
    // polarity 1 (positive) or 2.
    float head(std::int32_t polarity, std::int32_t n) const { return heads[polarity - 1][n]; }

    // The values of its positions 1 to 8, zero past its last (position n).
    const float* tail(std::int32_t polarity, std::int32_t n) const {
        return tails[polarity - 1][n];
    }

    // Positions of the longest half-wave remembered.
    static constexpr std::int32_t kRemembered = 128;

    // For a half-wave of `count` positions (up to kRemembered) of polarity 1 or 2: its values
    // known from an earlier one, or where to keep them for the next (in place of the last one
    // whose count left the same remainder by kWays: a tone's lengths differ by a sample or two).
    Memo memo(std::int32_t polarity, std::int32_t count) {
        Remembered& last = remembered[polarity - 1][count % kWays];
        if (last.count == count) return {last.values, nullptr};
        last.count = count;
        return {nullptr, last.values};
    }

private:
    struct Key {
        int shape = -1;
        std::uint32_t cycles = 0;
        std::uint32_t foldGain = 0;
        bool fold = false;
        InstructionSet set = InstructionSet::kSse2;
        bool operator==(const Key&) const = default;
    };
    Key made;
    Synthesiser synthesiserMade{};

    void make(const Key& key, float positiveStart, float negativeStart);
    // By polarity and n.
    float heads[2][kLongest + 1] = {};
    float tails[2][kLongest + 1][8] = {};
    // By polarity and count % kWays; count 0 when none.
    static constexpr std::int32_t kWays = 4;
    struct Remembered {
        std::int32_t count = 0;
        alignas(16) float values[kRemembered + 4] = {};
    };
    Remembered remembered[2][kWays];
};

} // namespace zu::tarvel
