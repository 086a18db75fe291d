// The Turtle files of one plug-in's bundle: manifest.ttl, the plug-in's description and its
// presets, written from the plug-in's description.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "description.h"

namespace zu::lv2 {

// One named setting of every parameter, in units, in parameter-index order.
struct Preset {
    std::string name;
    std::vector<float> values;
};

struct BundleFiles {
    // File names inside the bundle.
    std::string binary;
    // Empty without a user interface.
    std::string uiBinary;
};

void writeManifest(std::ostream& out, const PluginDescription& plugin, const BundleFiles& files,
                   const std::vector<Preset>& presets);
void writePlugin(std::ostream& out, const PluginDescription& plugin, bool withUi);
void writePresets(std::ostream& out, const PluginDescription& plugin,
                  const std::vector<Preset>& presets);

// The file name of the plug-in's description and of its presets.
std::string pluginFile(const PluginDescription& plugin);
inline constexpr const char* kPresetsFile = "presets.ttl";

// A number as a Turtle decimal that reads back as the same float.
std::string decimal(float value);

} // namespace zu::lv2
