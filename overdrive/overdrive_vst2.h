// The overdrive's VST 2 edition: its texts.
#pragma once

#include "overdrive.h"
#include "plugin.h"

// Specialises the VST 2 edition for Overdrive by deriving from TextTable, which is given this
// edition type as its template argument.
template <>
struct zu::vst2::Edition<Overdrive> : zu::vst2::TextTable<zu::vst2::Edition<Overdrive>> {
    // One text entry for each Overdrive parameter, indexed by parameter number.
    static const ParameterText kTexts[Overdrive::kNumParams];

    static void display(const Overdrive& core, VstInt32 index, char* text);
};

using OverdrivePlugin = zu::vst2::Plugin<Overdrive>;
