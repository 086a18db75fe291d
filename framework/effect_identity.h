// What names an effect in every format and tool, stated once beside its parameter table.
#pragma once

namespace zu {

// The kind of effect, for hosts that sort plug-ins by it.
enum class EffectCategory {
    modulator,
    distortion,
    waveshaper,
};

struct EffectIdentity {
    // The deliverable's name: its file, its LV2 bundle and the end of its URI.
    const char* name;
    // The name a host shows (UTF-8).
    const char* label;
    EffectCategory category;
    // The four characters of the VST 2 unique ID, first character lowest.
    char uniqueId[5];
};

} // namespace zu
