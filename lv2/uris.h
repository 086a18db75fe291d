// The URIs of the LV2 edition, all under the project's own base. A released URI never changes.
#pragma once

#include <string>
#include <string_view>

namespace zu::lv2 {

inline constexpr std::string_view kUriBase = "urn:zu-plugins:lv2:";

inline std::string pluginUri(std::string_view plugin) {
    return std::string(kUriBase).append(plugin);
}

inline std::string uiUri(std::string_view plugin) {
    return pluginUri(plugin).append("#ui");
}

// `preset`: a name made of [_a-zA-Z0-9-].
inline std::string presetUri(std::string_view plugin, std::string_view preset) {
    return pluginUri(plugin).append("#preset-").append(preset);
}

} // namespace zu::lv2
