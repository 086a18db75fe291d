/*
 * Fills the head and tail tables for each half-wave length from 1 to kLongest and both polarities
 * with the synthesiser chosen for the key, then forgets every remembered long half-wave, whose
 * values belong to older settings.
 */
#include "short_waves.h"

#include <bit>

namespace zu::tarvel {

void ShortWaves::make(const Key& key, float positiveStart, float negativeStart) {
    synthesiserMade = synthesiserFor(key.shape, key.fold, key.set);
    const Synthesiser& synthesiser = synthesiserMade;
    const float cycles = std::bit_cast<float>(key.cycles);
    const float foldGain = std::bit_cast<float>(key.foldGain);
    for (std::int32_t n = 1; n <= kLongest; ++n) {
        // Worked example: cycles 1 and n 4 give an increment of 0.25.
        const float increment = cycles / static_cast<float>(n);
        for (int polarity = 0; polarity < 2; ++polarity) {
            float values[kLongest + 1];
            synthesiser.values(values, n + 1, polarity == 0 ? positiveStart : negativeStart,
                               increment, foldGain);
            // Position 0 goes to heads, positions 1 to n to tails, and the tail slots past n up to
            // 8 are zero.
            heads[polarity][n] = values[0];
            for (std::int32_t k = 1; k <= 8; ++k)
                tails[polarity][n][k - 1] = k <= n ? values[k] : 0.0f;
        }
    }
    for (auto& ways : remembered)
        for (Remembered& last : ways)
            last.count = 0;
    // Stored last, after the tables and the synthesiser match it.
    made = key;
}

} // namespace zu::tarvel
