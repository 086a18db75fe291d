// STAND-IN until the format-free parameter tables land: removed then.
#pragma once

#include <cmath>
#include <span>
#include <string_view>

namespace zu {

enum class Unit { None, Hertz, Percent, Decibel, Frames, Steps };

// Parameter as these tables hold it: defaultValue is in units rather than normalised, and integer
// marks whole-valued ports. The conversions come in the order toNormalised then toUnits, the
// opposite of lv2::Parameter.
struct Parameter {
    std::string_view symbol;
    std::string_view name;
    Unit unit;
    float minimum;
    float maximum;
    float defaultValue;
    // Labels indexed by the value in units; empty for numeric parameters.
    std::span<const std::string_view> choices;
    // True for parameters that take only whole values, such as bit depth or a choice.
    bool integer;
    float (*toNormalised)(float units);
    float (*toUnits)(float normalised);
};

namespace standin {
inline constexpr std::string_view kShapes[] = {"Sine",     "Triangle", "Square",  "Saw up",
                                               "Saw down", "Exp up",   "Exp down"};
inline constexpr std::string_view kStereo[] = {"Normal", "Inverse"};
inline constexpr std::string_view kNoYes[] = {"No", "Yes"};
// These use the same formulas as the matching functions in lv2::ports, so a value converts the
// same way through either table.
inline float pcToN(float u) {
    return u / 100.0f;
}
inline float nToPc(float n) {
    return n * 100.0f;
}
inline float hzToN(float u) {
    return static_cast<float>(std::sqrt((u - 0.01) / 19.99));
}
inline float nToHz(float n) {
    return static_cast<float>(double(n) * n * 19.99 + 0.01);
}
inline float choice7ToN(float u) {
    return (u + 0.5f) / (7 * 0.999f);
}
inline float nToChoice7(float n) {
    return std::floor(n * 0.999f * 7);
}
inline float choice2ToN(float u) {
    return (u + 0.5f) / (2 * 0.999f);
}
inline float nToChoice2(float n) {
    return std::floor(n * 0.999f * 2);
}
inline float same(float u) {
    return u;
}
inline float bitToN(float u) {
    return (u - 2.0f) / 14.0f;
}
inline float nToBit(float n) {
    return std::floor(n * 14.0f + 2.0f);
}
inline float rateToN(float u) {
    return (u - 100.0f) / 39900.0f;
}
inline float nToRate(float n) {
    return std::floor(n * 39900.0f + 100.0f);
}
inline float wToN(float u) {
    return u / 10.0f;
}
inline float nToW(float n) {
    return std::floor(n * 10.0f);
}
inline float thToN(float u) {
    return (u - 1.0f) / 999.0f;
}
inline float nToTh(float n) {
    return std::floor(n * 999.0f + 1.0f);
}
} // namespace standin

// The frequency default is computed by nToHz, which is not constexpr, so this table is inline
// const rather than constexpr. nToHz(0.44677) is about 4 Hz, and the depth default 60 is the
// normalised 0.6.
inline const Parameter kTremoloParameters[] = {
    {"frequency",
     "Frequency",
     Unit::Hertz,
     0.01f,
     20.0f,
     standin::nToHz(0.44677f),
     {},
     false,
     standin::hzToN,
     standin::nToHz},
    {"depth", "Depth", Unit::Percent, 0, 100, 60, {}, false, standin::pcToN, standin::nToPc},
    {"waveform", "Tremolo", Unit::None, 0, 6, 0, standin::kShapes, true, standin::choice7ToN,
     standin::nToChoice7},
    {"stereo", "Stereo", Unit::None, 0, 1, 0, standin::kStereo, true, standin::choice2ToN,
     standin::nToChoice2},
};
// Defaults are in units: depth 100 is the normalised 1, while drive and volume already lie in [0,
// 1].
inline const Parameter kOverdriveParameters[] = {
    {"drive", "Drive", Unit::None, 0, 1, 0, {}, false, standin::same, standin::same},
    {"depth", "Depth", Unit::Percent, 0, 100, 100, {}, false, standin::pcToN, standin::nToPc},
    {"volume", "Volume", Unit::None, 0, 1, 1, {}, false, standin::same, standin::same},
};
// Defaults sit at the top of each range, 16 bits and 40000 Hz, which is the normalised 1.
inline const Parameter kLoFiParameters[] = {
    {"bit", "Bit depth", Unit::None, 2, 16, 16, {}, true, standin::bitToN, standin::nToBit},
    {"rate", "Rate", Unit::Hertz, 100, 40000, 40000, {}, true, standin::rateToN, standin::nToRate},
    {"interpolate", "Interpolate", Unit::None, 0, 1, 0, standin::kNoYes, true, standin::choice2ToN,
     standin::nToChoice2},
};
// Volume here runs 0 to 1 unconverted, so its default 0.5 is the normalised 0.5 itself.
// Threshold's default of 1 frame is normalised 0, and transpose counts Steps through pcToN.
inline const Parameter kTarvel2Parameters[] = {
    {"waveform", "Waveform", Unit::None, 0, 6, 0, standin::kShapes, true, standin::wToN,
     standin::nToW},
    {"distortion",
     "Distortion",
     Unit::Percent,
     0,
     100,
     0,
     {},
     false,
     standin::pcToN,
     standin::nToPc},
    {"transpose", "Transpose", Unit::Steps, 0, 100, 0, {}, true, standin::pcToN, standin::nToPc},
    {"threshold", "Threshold", Unit::Frames, 1, 1000, 1, {}, true, standin::thToN, standin::nToTh},
    {"mix", "Mix", Unit::Percent, 0, 100, 100, {}, false, standin::pcToN, standin::nToPc},
    {"volume", "Output volume", Unit::None, 0, 1, 0.5f, {}, false, standin::same, standin::same},
};

} // namespace zu
namespace zu {
// The same 1102 frames as kTarvel2LatencyFrames in plugins.h.
inline constexpr unsigned kTarvel2LatencyStandIn = 1102;
}
