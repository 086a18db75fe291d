// The port indices of every plug-in of the LV2 edition: the two audio inputs, the two audio
// outputs, one control input per parameter in index order, the bypass switch, and the latency
// output where the plug-in has a latency.
#pragma once

#include <cstdint>

#include "description.h"

namespace zu::lv2 {

enum : std::uint32_t { kInputLeft, kInputRight, kOutputLeft, kOutputRight, kFirstControl };

constexpr std::uint32_t controlPort(std::uint32_t parameter) {
    return kFirstControl + parameter;
}

constexpr std::uint32_t enabledPort(const PluginDescription& plugin) {
    return kFirstControl + static_cast<std::uint32_t>(plugin.parameters.size());
}

// Only where latencyFrames is not zero.
constexpr std::uint32_t latencyPort(const PluginDescription& plugin) {
    return enabledPort(plugin) + 1;
}

constexpr std::uint32_t portCount(const PluginDescription& plugin) {
    return enabledPort(plugin) + (plugin.latencyFrames != 0 ? 2 : 1);
}

} // namespace zu::lv2
