// The four plug-ins of the LV2 edition, with their factory presets (settings of the demo).
#pragma once

#include "description.h"

namespace zu::lv2 {

namespace presets {
// Normalised values, as the demo's settings; the Turtle files hold them in units.
using TremoloTable = tremolo::Parameters;
using OverdriveTable = overdrive::Parameters;
using LoFiTable = lofi::Parameters;
using Tarvel2Table = tarvel::Parameters;

// With the tremolo conversions of port_parameters.h, frequency 0.3 gives 0.09 × 19.99 + 0.01 ≈
// 1.81 Hz and waveform 0.35 gives floor(0.35 × 0.999 × 7) = 2, Square. Stereo 1.0 gives
// floor(1.998) = 1, Inverse.
inline constexpr PresetSetting kSquareInverse[] = {{TremoloTable::kFrequency, 0.3f},
                                                   {TremoloTable::kDepth, 1.0f},
                                                   {TremoloTable::kWaveform, 0.35f},
                                                   {TremoloTable::kStereo, 1.0f}};
// Frequency 0.5 gives 0.25 × 19.99 + 0.01 ≈ 5.01 Hz and waveform 0.65 gives floor(4.55) = 4, Saw
// Down; stereo keeps its default.
inline constexpr PresetSetting kSawDown5Hz[] = {{TremoloTable::kFrequency, 0.5f},
                                                {TremoloTable::kDepth, 1.0f},
                                                {TremoloTable::kWaveform, 0.65f}};
inline constexpr FactoryPreset kTremolo[] = {{"square-inverse", kSquareInverse},
                                             {"saw-down-5hz", kSawDown5Hz}};

// Drive and volume pass through unchanged as units; depth 0.7 becomes 70 %.
inline constexpr PresetSetting kGentle[] = {{OverdriveTable::kDrive, 0.3f},
                                            {OverdriveTable::kDepth, 0.7f},
                                            {OverdriveTable::kVolume, 0.9f}};
inline constexpr PresetSetting kCrunch[] = {{OverdriveTable::kDrive, 0.7f},
                                            {OverdriveTable::kDepth, 1.0f},
                                            {OverdriveTable::kVolume, 0.7f}};
inline constexpr PresetSetting kFuzz[] = {{OverdriveTable::kDrive, 1.0f},
                                          {OverdriveTable::kDepth, 1.0f},
                                          {OverdriveTable::kVolume, 0.5f}};
inline constexpr FactoryPreset kOverdrive[] = {
    {"gentle", kGentle}, {"crunch", kCrunch}, {"fuzz", kFuzz}};

// With the LoFi conversions, bit 0.43 gives floor(0.43 × 14 + 2) = 8 bits and rate 0.27 gives
// floor(0.27 × 39900 + 100) = 10873 Hz. Interpolate 0 gives No.
inline constexpr PresetSetting kEightBit[] = {
    {LoFiTable::kBit, 0.43f}, {LoFiTable::kRate, 0.27f}, {LoFiTable::kInterpolate, 0.0f}};
// Bit 0.15 gives floor(4.1) = 4 bits and rate 0.05 gives 1995 + 100 = 2095 Hz.
inline constexpr PresetSetting kCrushed[] = {
    {LoFiTable::kBit, 0.15f}, {LoFiTable::kRate, 0.05f}, {LoFiTable::kInterpolate, 0.0f}};
inline constexpr PresetSetting kSmoothed[] = {
    {LoFiTable::kBit, 0.5f}, {LoFiTable::kRate, 0.1f}, {LoFiTable::kInterpolate, 1.0f}};
inline constexpr FactoryPreset kLoFi[] = {
    {"eight-bit", kEightBit}, {"crushed", kCrushed}, {"smoothed", kSmoothed}};

inline constexpr PresetSetting kSineHumps[] = {{Tarvel2Table::kWaveform, 0.0f},
                                               {Tarvel2Table::kMix, 1.0f}};
inline constexpr PresetSetting kFoldedTriangle[] = {{Tarvel2Table::kWaveform, 0.1f},
                                                    {Tarvel2Table::kWaveformDistortion, 0.8f},
                                                    {Tarvel2Table::kMix, 0.9f}};
// Transpose 0.02 becomes 2, and threshold 0.05 becomes floor(0.05 × 999 + 1) = 50 frames.
inline constexpr PresetSetting kOctaveSaw[] = {{Tarvel2Table::kWaveform, 0.4f},
                                               {Tarvel2Table::kTranspose, 0.02f},
                                               {Tarvel2Table::kThreshold, 0.05f},
                                               {Tarvel2Table::kMix, 0.8f}};
// Output volume 0.4 is a gain of 0.8 through nToGain2.
inline constexpr PresetSetting kSquareBlend[] = {{Tarvel2Table::kWaveform, 0.2f},
                                                 {Tarvel2Table::kThreshold, 0.05f},
                                                 {Tarvel2Table::kMix, 0.5f},
                                                 {Tarvel2Table::kOutputVolume, 0.4f}};
inline constexpr FactoryPreset kTarvel2[] = {{"sine-humps", kSineHumps},
                                             {"folded-triangle", kFoldedTriangle},
                                             {"octave-saw", kOctaveSaw},
                                             {"square-blend", kSquareBlend}};
} // namespace presets

// The wave changer's delay, whatever the sample rate.
inline constexpr std::uint32_t kTarvel2LatencyFrames = 1102;

// Only the wave changer passes a latency. The others take describe's default of 0, so their ports
// end at the bypass switch with no latency port.
inline constexpr PluginDescription kTremolo = describe(catalog::kTremolo, presets::kTremolo);
inline constexpr PluginDescription kOverdrive = describe(catalog::kOverdrive, presets::kOverdrive);
inline constexpr PluginDescription kLoFi = describe(catalog::kLoFi, presets::kLoFi);
inline constexpr PluginDescription kTarvel2 =
    describe(catalog::kTarvel2, presets::kTarvel2, kTarvel2LatencyFrames);

// findPlugin in the Turtle writer walks this list and returns the first entry whose name equals
// its argument.
inline constexpr const PluginDescription* kPlugins[] = {&kTremolo, &kOverdrive, &kLoFi, &kTarvel2};

} // namespace zu::lv2
