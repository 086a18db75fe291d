// The effect of ZuTarvel2 as the entry point creates it: the wave changer with its editor.
#pragma once

#include "tarvel2_vst2.h"

class PlugInEdit : public Tarvel2Plugin {
public:
    explicit PlugInEdit(audioMasterCallback audioMaster);
    // The editor goes with the effect (AudioEffect's destructor).
    ~PlugInEdit() override;

    // The host's statement of its scale ('PreS', 'AeCs', the factor in opt) goes to the editor.
    VstIntPtr vendorSpecific(VstInt32 index, VstIntPtr value, void* ptr, float opt) override;
};
