// The tremolo's name and parameters, described once: indices, symbols, names, units, conversions,
// defaults and choices.
#pragma once

#include <cmath>
#include <cstdint>

#include "effect_identity.h"
#include "lfo_shape.h"
#include "parameter.h"
#include "parameter_scales.h"

namespace zu::tremolo {

// value² × 19.99 + 0.01 Hz; values outside 0..1 stay within 0.01..20 Hz, NaN gives 0.01.
inline float lfoFrequency(float value) {
    const double hz = static_cast<double>(value) * value * 19.99 + 0.01;
    if (std::isnan(hz)) return 0.01f;
    return hz < 20.0 ? static_cast<float>(hz) : 20.0f;
}

// The inverse of lfoFrequency: the square root, then moved by a few floats where rounding
// missed, so that lfoFrequency gives `hz` itself back where some value gives it. Many values
// give the same frequency; this is one of them, not necessarily the one set before.
float frequencyValue(float hz);

inline float shapeIndex(float value) {
    return scales::wholeStep(static_cast<double>(value) * 0.999 * kNumLfoShapes, 0, kExpDown);
}
inline float shapeValue(float index) {
    return scales::stepValue(index, 0, kExpDown,
                              [](double s) { return s / (0.999 * kNumLfoShapes); });
}

inline float stereoIndex(float value) {
    return scales::wholeStep(static_cast<double>(value) * 0.999 * 2.0, 0, 1);
}
inline float stereoValue(float index) {
    return scales::stepValue(index, 0, 1, [](double s) { return s / (0.999 * 2.0); });
}

inline constexpr const char* kShapeNames[kNumLfoShapes] = {
    "SINE", "TRI", "SQUARE", "SAW UP", "SAW DOWN", "EXP UP", "EXP DOWN"};
inline constexpr const char* kStereoNames[] = {"Normal", "Inverse"};

struct Parameters {
    static constexpr EffectIdentity kIdentity{"ZuTremolo", "Zu Tremolo", EffectCategory::modulator,
                                              "ZuTr"};

    enum : std::int32_t { kFrequency, kDepth, kWaveform, kStereo };

    static constexpr Parameter kParameters[] = {
        {"frequency", "Frequency", Unit::hertz, 0.01f, 20.0f, 0.44677f, lfoFrequency,
         frequencyValue},
        {"depth", "Depth", Unit::percent, 0.0f, 100.0f, 0.6f, scales::percentOf,
         scales::percentShare},
        {"waveform", "Waveform", Unit::none, 0.0f, kExpDown, 0.0f, shapeIndex, shapeValue,
         kNumLfoShapes, kShapeNames},
        {"stereo", "Stereo", Unit::none, 0.0f, 1.0f, 0.0f, stereoIndex, stereoValue, 2,
         kStereoNames},
    };
};

} // namespace zu::tremolo
