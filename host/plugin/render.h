// Offline processing of a whole signal through an instance, block by block.
#pragma once

#include <functional>

#include "plugin_instance.h"
#include "stereo_signal.h"

namespace zu::host {

using RenderProgress = std::function<void(std::size_t framesDone, std::size_t framesTotal)>;

// Runs processReplacing over the signal in blocks of at most blockSize frames.
StereoSignal renderReplacing(PluginInstance& instance, const StereoSignal& input,
                             VstInt32 blockSize, const RenderProgress& progress = {});

struct Setting {
    VstInt32 index;
    float value;         // normalised
    std::string display; // what the plug-in shows for it, "6.00 Hz"
    bool fromText;       // the value was given in the plug-in's units or as a choice
};

// "its parameters are 0 Drive, 1 Depth, 2 Volume", for error messages.
std::string parameterList(PluginInstance& instance);

// Reads "NAME=VALUE" or "INDEX=VALUE": a normalised value from 0 to 1, or a value as the
// plug-in shows it ("6Hz", "square", "-6dB"; see resolveValue). Throws HostError naming what
// is wrong.
Setting parseSetting(PluginInstance& instance, const std::string& assignment);
// Parses the setting and stores it in the plug-in.
void applySetting(PluginInstance& instance, const std::string& assignment);

} // namespace zu::host
