// The tremolo's VST 2 edition: its texts.
#pragma once

#include "plugin.h"
#include "tremolo.h"

// Gives Tremolo's VST 2 edition a fixed name and label per parameter, and the value text that
// display writes.
template <> struct zu::vst2::Edition<Tremolo> : zu::vst2::TextTable<zu::vst2::Edition<Tremolo>> {
    static const ParameterText kTexts[Tremolo::kNumParams];

    static void display(const Tremolo& core, VstInt32 index, char* text);
};

using TremoloPlugin = zu::vst2::Plugin<Tremolo>;
