// The four plug-ins of the LV2 edition.
#pragma once

#include "description.h"

namespace zu::lv2 {

inline constexpr PluginDescription kTremolo{"ZuTremolo", "Zu Tremolo", "ModulatorPlugin",
                                            kTremoloParameters, 0};
inline constexpr PluginDescription kOverdrive{"ZuOverdrive", "Zu Overdrive", "DistortionPlugin",
                                              kOverdriveParameters, 0};
inline constexpr PluginDescription kLoFi{"ZuLoFi", "Zu LoFi", "DistortionPlugin", kLoFiParameters,
                                         0};
inline constexpr PluginDescription kTarvel2{"ZuTarvel2", "Zu Tarvel²", "WaveshaperPlugin",
                                            kTarvel2Parameters, kTarvel2LatencyStandIn};

inline constexpr const PluginDescription* kPlugins[] = {&kTremolo, &kOverdrive, &kLoFi, &kTarvel2};

} // namespace zu::lv2
