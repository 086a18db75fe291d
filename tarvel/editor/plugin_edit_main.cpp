/*
 * Exports PlugInEdit as the plug-in through the entry macro.
 */
#include "entry.h"
#include "plugin_edit.h"

ZU_PLUGIN_ENTRY(PlugInEdit)
