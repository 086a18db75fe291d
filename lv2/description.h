// What the LV2 edition says of one plug-in: the effect's identity and parameter table, and what
// is the edition's own, its latency and factory presets. Read by the adapter, by the Turtle
// writer (on the build machine) and by the tests.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "effects.h"

namespace zu::lv2 {

// A factory setting: the normalised values that differ from the defaults, by index.
struct PresetSetting {
    int index;
    float normalised;
};

struct FactoryPreset {
    // [_a-zA-Z0-9-]+: the end of the preset's URI, and its label.
    const char* name;
    std::span<const PresetSetting> settings;
};

struct PluginDescription {
    // The deliverable's name: bundle, binary and the end of the URI.
    std::string_view name;
    // The name a host shows (UTF-8).
    std::string_view label;
    EffectCategory category;
    // The control ports' values are these parameters' units.
    std::span<const Parameter> parameters;
    // Frames the output lags the input; a latency port when not zero.
    std::uint32_t latencyFrames;
    // Besides the defaults, which every bundle has as the preset "default".
    std::span<const FactoryPreset> presets;
};

constexpr PluginDescription describe(const catalog::Effect& effect,
                                     std::span<const FactoryPreset> presets,
                                     std::uint32_t latencyFrames = 0) {
    return {effect.identity.name, effect.identity.label, effect.identity.category,
            effect.parameters,    latencyFrames,         presets};
}

// A parameter's default in units: the value of its port before any change.
inline float defaultUnits(const Parameter& p) {
    return p.toUnits(p.defaultValue);
}

} // namespace zu::lv2
