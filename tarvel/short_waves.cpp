#include "short_waves.h"

#include <bit>

namespace zu::tarvel {

void ShortWaves::prepare(const Synthesiser& synthesiser, int shape, float cycles, float foldGain,
                         bool fold, float positiveStart, float negativeStart) {
    const Key key{shape, std::bit_cast<std::uint32_t>(cycles),
                  std::bit_cast<std::uint32_t>(foldGain), fold};
    if (key == made) return;
    for (std::int32_t n = 1; n <= kLongest; ++n) {
        const float increment = cycles / static_cast<float>(n);
        synthesiser.values(rows[0][n], n + 1, positiveStart, increment, foldGain);
        synthesiser.values(rows[1][n], n + 1, negativeStart, increment, foldGain);
    }
    made = key;
}

} // namespace zu::tarvel
