/*
 * Inverts the tremolo's quadratic frequency curve by searching the floats around the square-root
 * estimate.
 */
#include "tremolo_parameters.h"

namespace zu::tremolo {

float frequencyValue(float hz) {
    // NaN and anything at or below 0.01 Hz give 0; 20 Hz or more gives 1.
    if (!(hz > lfoFrequency(0.0f))) return 0.0f;
    if (hz >= lfoFrequency(1.0f)) return 1.0f;
    const float guess = scales::withinUnit(std::sqrt((static_cast<double>(hz) - 0.01) / 19.99));
    float below = guess;
    float above = guess;
    for (int tries = 0; tries < 8; ++tries) {
        if (lfoFrequency(above) == hz) return above;
        if (lfoFrequency(below) == hz) return below;
        above = std::nextafter(above, 1.0f);
        below = std::nextafter(below, 0.0f);
    }
    return guess;
}

} // namespace zu::tremolo
