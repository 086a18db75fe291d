// The overdrive's name and parameters, described once: indices, symbols, names, units, conversions
// and defaults.
#pragma once

#include <cmath>
#include <cstdint>

#include "effect_identity.h"
#include "parameter.h"
#include "parameter_scales.h"

namespace zu::overdrive {

// The curve's steepness 0..99: the whole part of value² × 99.9999.
inline float driveLevel(float value) {
    return scales::wholeStep(static_cast<double>(value) * value * 0.999999 * 100.0, 0, 99);
}
inline float driveValue(float level) {
    return scales::stepValue(level, 0, 99, [](double s) { return std::sqrt(s / 99.9999); });
}

// Volume is the output's gain factor itself.
constexpr float volumeGain(float value) {
    return value;
}
constexpr float volumeValue(float gain) {
    return scales::withinUnit(gain);
}

struct Parameters {
    static constexpr EffectIdentity kIdentity{"ZuOverdrive", "Zu Overdrive",
                                              EffectCategory::distortion, "ZuOv"};

    enum : std::int32_t { kDrive, kDepth, kVolume };

    static constexpr Parameter kParameters[] = {
        {"drive", "Drive", Unit::none, 0.0f, 99.0f, 0.0f, driveLevel, driveValue, 100},
        {"depth", "Depth", Unit::percent, 0.0f, 100.0f, 1.0f, scales::percentOf,
         scales::percentShare},
        {"volume", "Volume", Unit::gain, 0.0f, 1.0f, 1.0f, volumeGain, volumeValue},
    };
};

} // namespace zu::overdrive
