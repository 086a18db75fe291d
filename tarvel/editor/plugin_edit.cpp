/*
 * Builds the ZuTarvel2 effect with its editor and passes the host's scale statement on to that
 * editor.
 */
#include "plugin_edit.h"

#include "plugin_editor.h"

PlugInEdit::PlugInEdit(audioMasterCallback audioMaster) : Tarvel2Plugin(audioMaster) {
    editor = new PlugInEditor(this);
}

PlugInEdit::~PlugInEdit() = default;

VstIntPtr PlugInEdit::vendorSpecific(VstInt32 index, VstIntPtr value, void*, float opt) {
    // Any other vendor-specific message is answered with 0.
    if (index != fourCharHighFirst("PreS") || value != fourCharHighFirst("AeCs")) return 0;
    static_cast<PlugInEditor*>(editor)->setHostScale(opt);
    return 1;
}
