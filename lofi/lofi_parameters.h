// The lo-fi effect's name and parameters, described once: indices, symbols, names, units,
// conversions, defaults and choices.
#pragma once

#include <cstdint>

#include "effect_identity.h"
#include "parameter.h"
#include "parameter_scales.h"

namespace zu::lofi {

// 2..16 bits: the whole part of value × 14 + 2.
inline float bitDepth(float value) {
    // 0.5 gives 0.5 × 14 + 2 = 9 bits; 1 gives 16.
    return scales::wholeStep(static_cast<double>(value) * 14.0 + 2.0, 2, 16);
}
inline float bitDepthValue(float bits) {
    return scales::stepValue(bits, 2, 16, [](double s) { return (s - 2.0) / 14.0; });
}

// 100..40000 Hz: the whole part of value × 39900 + 100.
inline float captureRate(float value) {
    // 0.5 gives 0.5 × 39900 + 100 = 20050 Hz.
    return scales::wholeStep(static_cast<double>(value) * 39900.0 + 100.0, 100, 40000);
}
inline float captureRateValue(float hz) {
    return scales::stepValue(hz, 100, 40000, [](double s) { return (s - 100.0) / 39900.0; });
}

inline float interpolation(float value) {
    // The factor 0.999 × 2 keeps the product below 2 even at value 1, which gives 1.998 and so 1.
    // Values from about 0.5005 up give 1.
    return scales::wholeStep(static_cast<double>(value) * 0.999 * 2.0, 0, 1);
}
inline float interpolationValue(float on) {
    return scales::stepValue(on, 0, 1, [](double s) { return s / (0.999 * 2.0); });
}

inline constexpr const char* kInterpolationNames[] = {"No", "Yes"};

struct Parameters {
    static constexpr EffectIdentity kIdentity{"ZuLoFi", "Zu LoFi", EffectCategory::distortion,
                                              "ZuLF"};

    // These indices select entries of kParameters, so their order must match the array's order.
    enum : std::int32_t { kBit, kRate, kInterpolate };

    // The count after each pair of conversions equals the number of whole values in its range: 15,
    // 39901 and 2.
    static constexpr Parameter kParameters[] = {
        {"bit_depth", "Bit depth", Unit::bits, 2.0f, 16.0f, 1.0f, bitDepth, bitDepthValue, 15},
        {"rate", "Rate", Unit::hertz, 100.0f, 40000.0f, 1.0f, captureRate, captureRateValue, 39901},
        {"interpolate", "Interpolate", Unit::none, 0.0f, 1.0f, 0.0f, interpolation,
         interpolationValue, 2, kInterpolationNames},
    };
};

} // namespace zu::lofi
