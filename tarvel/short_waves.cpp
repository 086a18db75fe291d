#include "short_waves.h"

#include <bit>

namespace zu::tarvel {

void ShortWaves::make(const Key& key, float positiveStart, float negativeStart) {
    synthesiserMade = synthesiserFor(key.shape, key.fold);
    const Synthesiser& synthesiser = synthesiserMade;
    const float cycles = std::bit_cast<float>(key.cycles);
    const float foldGain = std::bit_cast<float>(key.foldGain);
    for (std::int32_t n = 1; n <= kLongest; ++n) {
        const float increment = cycles / static_cast<float>(n);
        float values[2][kLongest + 1];
        synthesiser.values(values[0], n + 1, positiveStart, increment, foldGain);
        synthesiser.values(values[1], n + 1, negativeStart, increment, foldGain);
        for (std::int32_t offset = 0; offset < 4; ++offset)
            for (std::int32_t lane = 0; lane < 4 * kGroups; ++lane) {
                const std::int32_t k = lane - offset;
                const bool inside = k >= 0 && k <= n;
                lanes[offset][n][lane / 4][lane % 4] = inside ? -1 : 0;
                for (int polarity = 0; polarity < 2; ++polarity)
                    rows[offset][polarity][n][lane / 4][lane % 4] =
                        inside ? values[polarity][k] : 0.0f;
            }
    }
    made = key;
}

} // namespace zu::tarvel
