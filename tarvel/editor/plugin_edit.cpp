#include "plugin_edit.h"

#include "plugin_editor.h"

PlugInEdit::PlugInEdit(audioMasterCallback audioMaster) : Tarvel2Plugin(audioMaster) {
    editor = new PlugInEditor(this);
}

PlugInEdit::~PlugInEdit() = default;
