#include "plugin_edit.h"

#include "plugin_editor.h"

PlugInEdit::PlugInEdit(audioMasterCallback audioMaster) : Tarvel2(audioMaster) {
    setUniqueID(fourCharLowFirst("ZuT2"));
    editor = new PlugInEditor(this);
}

PlugInEdit::~PlugInEdit() = default;
