// The four plug-ins of the LV2 edition, with their factory presets (settings of the demo).
#pragma once

#include "description.h"

namespace zu::lv2 {

namespace presets {
inline constexpr PresetSetting kSquareInverse[] = {{0, 0.3f}, {1, 1.0f}, {2, 0.35f}, {3, 1.0f}};
inline constexpr PresetSetting kSawDown5Hz[] = {{0, 0.5f}, {1, 1.0f}, {2, 0.65f}};
inline constexpr FactoryPreset kTremolo[] = {{"square-inverse", kSquareInverse},
                                             {"saw-down-5hz", kSawDown5Hz}};

inline constexpr PresetSetting kGentle[] = {{0, 0.3f}, {1, 0.7f}, {2, 0.9f}};
inline constexpr PresetSetting kCrunch[] = {{0, 0.7f}, {1, 1.0f}, {2, 0.7f}};
inline constexpr PresetSetting kFuzz[] = {{0, 1.0f}, {1, 1.0f}, {2, 0.5f}};
inline constexpr FactoryPreset kOverdrive[] = {
    {"gentle", kGentle}, {"crunch", kCrunch}, {"fuzz", kFuzz}};

inline constexpr PresetSetting kEightBit[] = {{0, 0.43f}, {1, 0.27f}, {2, 0.0f}};
inline constexpr PresetSetting kCrushed[] = {{0, 0.15f}, {1, 0.05f}, {2, 0.0f}};
inline constexpr PresetSetting kSmoothed[] = {{0, 0.5f}, {1, 0.1f}, {2, 1.0f}};
inline constexpr FactoryPreset kLoFi[] = {
    {"eight-bit", kEightBit}, {"crushed", kCrushed}, {"smoothed", kSmoothed}};

inline constexpr PresetSetting kSineHumps[] = {{0, 0.0f}, {4, 1.0f}};
inline constexpr PresetSetting kFoldedTriangle[] = {{0, 0.1f}, {1, 0.8f}, {4, 0.9f}};
inline constexpr PresetSetting kOctaveSaw[] = {{0, 0.4f}, {2, 0.02f}, {3, 0.05f}, {4, 0.8f}};
inline constexpr PresetSetting kSquareBlend[] = {{0, 0.2f}, {3, 0.05f}, {4, 0.5f}, {5, 0.4f}};
inline constexpr FactoryPreset kTarvel2[] = {{"sine-humps", kSineHumps},
                                             {"folded-triangle", kFoldedTriangle},
                                             {"octave-saw", kOctaveSaw},
                                             {"square-blend", kSquareBlend}};
} // namespace presets

// The wave changer's delay, whatever the sample rate.
inline constexpr std::uint32_t kTarvel2LatencyFrames = 1102;

inline constexpr PluginDescription kTremolo = describe(catalog::kTremolo, presets::kTremolo);
inline constexpr PluginDescription kOverdrive = describe(catalog::kOverdrive, presets::kOverdrive);
inline constexpr PluginDescription kLoFi = describe(catalog::kLoFi, presets::kLoFi);
inline constexpr PluginDescription kTarvel2 =
    describe(catalog::kTarvel2, presets::kTarvel2, kTarvel2LatencyFrames);

inline constexpr const PluginDescription* kPlugins[] = {&kTremolo, &kOverdrive, &kLoFi, &kTarvel2};

} // namespace zu::lv2
