// The shape values of short half-waves, worked out once for the current settings: a half-wave
// of n samples (1 to kLongest) spans n + 1 positions whose phases, and so values, depend only on
// n, its polarity and the settings.
#pragma once

#include <cstdint>

#include "synthesis.h"

namespace zu::tarvel {

class ShortWaves {
public:
    static constexpr std::int32_t kLongest = 7;
    static constexpr std::int32_t kWidth = 8; // floats per row: kLongest + 1 positions

    // Works the rows out again unless they were made for the same settings. Audio thread.
    void prepare(const Synthesiser& synthesiser, int shape, float cycles, float foldGain,
                 bool fold, float positiveStart, float negativeStart);

    // The values of a half-wave of n samples (1 to kLongest), positive for polarity 1 and
    // negative for 2; kWidth floats, those past position n being 0.
    const float* row(std::int32_t polarity, std::int32_t n) const {
        return rows[polarity - 1][n];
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
    alignas(16) float rows[2][kLongest + 1][kWidth] = {};
};

} // namespace zu::tarvel
