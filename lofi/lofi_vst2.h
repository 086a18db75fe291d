// The lo-fi effect's VST 2 edition: its texts.
#pragma once

#include "lofi.h"
#include "plugin.h"

template <> struct zu::vst2::Edition<LoFi> : zu::vst2::TextTable<zu::vst2::Edition<LoFi>> {
    static const ParameterText kTexts[LoFi::kNumParams];

    static void display(const LoFi& core, VstInt32 index, char* text);
};

using LoFiPlugin = zu::vst2::Plugin<LoFi>;
