// The wave changer's name and parameters, described once: indices, symbols, names, units,
// conversions, defaults and choices.
#pragma once

#include <cstdint>

#include "effect_identity.h"
#include "parameter.h"
#include "parameter_scales.h"
#include "wave_shapes.h"

namespace zu::tarvel {

// The shape 0..6: the whole part of value × 10, the list's tenths.
inline float waveformIndex(float value) {
    return scales::wholeStep(static_cast<double>(value) * 10.0, 0, kNumWaveforms - 1);
}
// The tenth of the shape: index × 0.1, what the panel's list sends (6 is also everything
// from 0.6 up).
inline float waveformValue(float index) {
    const double step = std::nearbyint(static_cast<double>(index));
    if (!(step > 0.0)) return 0.0f;
    return static_cast<float>((step < kNumWaveforms - 1 ? step : kNumWaveforms - 1) * 0.1);
}

// Half-cycles of the shape per half-wave, less one: 0..100.
inline float transposeSteps(float value) {
    return scales::wholeStep(static_cast<double>(value) * 100.0, 0, 100);
}
inline float transposeValue(float steps) {
    return scales::stepValue(steps, 0, 100, [](double s) { return s / 100.0; });
}

// The shortest half-wave replaced, 1..1000 frames: the whole part of value × 999 + 1.
inline float thresholdFrames(float value) {
    return scales::wholeStep(static_cast<double>(value) * 999.0 + 1.0, 1, 1000);
}
inline float thresholdValue(float frames) {
    return scales::stepValue(frames, 1, 1000, [](double s) { return (s - 1.0) / 999.0; });
}

// The output's gain: twice the value.
constexpr float outputGain(float value) {
    return 2.0f * value;
}
constexpr float outputGainValue(float gain) {
    return scales::withinUnit(0.5 * static_cast<double>(gain));
}

inline constexpr const char* kWaveformNames[kNumWaveforms] = {
    "Sine", "Triangle", "Square", "Saw Up", "Saw Down", "Exp. Up", "Exp. Down"};

struct Parameters {
    static constexpr EffectIdentity kIdentity{"ZuTarvel2", "Zu Tarvel²", EffectCategory::waveshaper,
                                              "ZuT2"};

    enum Index : std::int32_t {
        kWaveform,
        kWaveformDistortion,
        kTranspose,
        kThreshold,
        kMix,
        kOutputVolume,
    };

    static constexpr Parameter kParameters[] = {
        {"waveform", "Waveform", Unit::none, 0.0f, kNumWaveforms - 1, 0.0f, waveformIndex,
         waveformValue, kNumWaveforms, kWaveformNames},
        {"distortion", "Distortion", Unit::percent, 0.0f, 100.0f, 0.0f, scales::percentOf,
         scales::percentShare},
        {"transpose", "Transpose", Unit::none, 0.0f, 100.0f, 0.0f, transposeSteps, transposeValue,
         101},
        {"threshold", "Threshold", Unit::frames, 1.0f, 1000.0f, 0.0f, thresholdFrames,
         thresholdValue, 1000},
        {"mix", "Mix", Unit::percent, 0.0f, 100.0f, 1.0f, scales::percentOf, scales::percentShare},
        {"output_volume", "Output volume", Unit::gain, 0.0f, 2.0f, 0.5f, outputGain,
         outputGainValue},
    };
};

} // namespace zu::tarvel
