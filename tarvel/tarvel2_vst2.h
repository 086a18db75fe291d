// The wave changer's VST 2 edition: no parameter texts (the host gets empty names,
// labels and values for every index).
#pragma once

#include "plugin.h"
#include "tarvel2.h"

template <> struct zu::vst2::Edition<Tarvel2> {

    static void name(VstInt32, char* text) { text[0] = '\0'; }
    static void label(VstInt32, char* text) { text[0] = '\0'; }
    static void display(const Tarvel2&, VstInt32, char* text) { text[0] = '\0'; }
};

using Tarvel2Plugin = zu::vst2::Plugin<Tarvel2>;
