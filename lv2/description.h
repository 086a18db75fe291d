// What the LV2 edition says of one plug-in: its name, its class, its parameters and its
// latency. Read by the adapter, by the Turtle writer (on the build machine) and by the tests.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "stand_in_parameters.h"

namespace zu::lv2 {

struct PluginDescription {
    // The deliverable's name: bundle, binary and the end of the URI.
    std::string_view name;
    // The name a host shows (UTF-8).
    std::string_view label;
    // The plug-in's class in the LV2 core vocabulary, without the prefix ("ModulatorPlugin").
    std::string_view category;
    std::span<const Parameter> parameters;
    // Frames the output lags the input; a latency port when not zero.
    std::uint32_t latencyFrames;
};

} // namespace zu::lv2
