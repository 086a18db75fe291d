// The effects' parameters as the LV2 edition's control ports: symbol, name, unit, range in
// units, the conversions to and from the effect's normalised value, the default (normalised),
// and the steps or choices. The conversions follow the effects' own derivations.
#pragma once

#include <cmath>
#include <span>

namespace zu::lv2 {

enum class Unit { none, hertz, percent, gain, frames, bits };

// One control port: its range in units and a pair of conversions between those units and the
// effect's normalised value in [0, 1].
struct Parameter {
    const char* symbol;
    const char* name;
    Unit unit;
    float minimum;
    float maximum;
    float defaultValue; // normalised
    float (*toUnits)(float normalised);
    float (*toNormalised)(float units);
    // 0 for a continuous port; otherwise the count of whole values in the range, such as 15 for 2
    // to 16 bits.
    int steps = 0;
    // Labels of the stepped values, indexed by the value in units; empty where the port is plainly
    // numeric.
    std::span<const char* const> choices = {};
    constexpr bool stepped() const { return steps > 0; }
};

namespace ports {
inline constexpr const char* kLfoShapes[] = {"SINE",     "TRI",    "SQUARE",  "SAW UP",
                                             "SAW DOWN", "EXP UP", "EXP DOWN"};
inline constexpr const char* kShapes[] = {"Sine",     "Triangle", "Square",   "Saw Up",
                                          "Saw Down", "Exp. Up",  "Exp. Down"};
inline constexpr const char* kStereo[] = {"Normal", "Inverse"};
inline constexpr const char* kNoYes[] = {"No", "Yes"};
inline float pcToN(float u) {
    return u / 100.0f;
}
inline float nToPc(float n) {
    return n * 100.0f;
}
// This is the inverse of nToHz's quadratic, so 0.01 Hz maps to 0 and 20 Hz to 1. The tremolo
// default 0.44677 gives 0.19960 × 19.99 + 0.01 ≈ 4 Hz.
inline float hzToN(float u) {
    return static_cast<float>(std::sqrt((u - 0.01) / 19.99));
}
inline float nToHz(float n) {
    return static_cast<float>(double(n) * n * 19.99 + 0.01);
}
// Maps choice u to the middle of its slot, (u + 0.5) / 6.993. The 0.999 in nToChoice7 keeps n = 1
// at floor(6.993) = 6, so seven choices cover [0, 1]. For example, u = 2 gives 0.3575, which
// floors back to 2.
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
inline float nToGain2(float n) {
    return 2.0f * n;
}
inline float gain2ToN(float u) {
    return u * 0.5f;
}
// Spreads 2 to 16 bits over [0, 1], so 9 bits is 0.5; nToBit floors, so positions between steps
// fall to the lower depth.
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
// Waveform indices sit at tenths: 0 to 6 use 0.0 to 0.6, and nToW floors n × 10, so 0.65 is still
// 6.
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
} // namespace ports

using namespace ports;
inline constexpr Parameter kTremoloParameters[] = {
    {"frequency", "Frequency", Unit::hertz, 0.01f, 20.0f, 0.44677f, nToHz, hzToN},
    {"depth", "Depth", Unit::percent, 0, 100, 0.6f, nToPc, pcToN},
    {"waveform", "Waveform", Unit::none, 0, 6, 0, nToChoice7, choice7ToN, 7, kLfoShapes},
    {"stereo", "Stereo", Unit::none, 0, 1, 0, nToChoice2, choice2ToN, 2, kStereo},
};
inline constexpr Parameter kOverdriveParameters[] = {
    {"drive", "Drive", Unit::none, 0, 1, 0, same, same},
    {"depth", "Depth", Unit::percent, 0, 100, 1, nToPc, pcToN},
    {"volume", "Volume", Unit::gain, 0, 1, 1, same, same},
};
// Defaults of 1 put bit depth at 16 and rate at 40000 Hz, the top of each range.
inline constexpr Parameter kLoFiParameters[] = {
    {"bit", "Bit depth", Unit::bits, 2, 16, 1, nToBit, bitToN, 15},
    {"rate", "Rate", Unit::hertz, 100, 40000, 1, nToRate, rateToN, 39901},
    {"interpolate", "Interpolate", Unit::none, 0, 1, 0, nToChoice2, choice2ToN, 2, kNoYes},
};
// Output volume stores half the gain, so the default 0.5 is unity and 1 is a gain of 2.
// Threshold's default 0 is 1 frame.
inline constexpr Parameter kTarvel2Parameters[] = {
    {"waveform", "Waveform", Unit::none, 0, 6, 0, nToW, wToN, 7, kShapes},
    {"distortion", "Distortion", Unit::percent, 0, 100, 0, nToPc, pcToN},
    {"transpose", "Transpose", Unit::none, 0, 100, 0, nToPc, pcToN, 101},
    {"threshold", "Threshold", Unit::frames, 1, 1000, 0, nToTh, thToN, 1000},
    {"mix", "Mix", Unit::percent, 0, 100, 1, nToPc, pcToN},
    {"output_volume", "Output volume", Unit::gain, 0, 2, 0.5f, nToGain2, gain2ToN},
};
// The wave changer's delay, whatever the sample rate.
inline constexpr unsigned kTarvel2LatencyFrames = 1102;

} // namespace zu::lv2
