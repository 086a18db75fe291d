/*
 * Hands the VST 2 edition of Tarvel2 to the plug-in entry macro.
 */
#include "entry.h"
#include "tarvel2_vst2.h"

ZU_PLUGIN_ENTRY(Tarvel2Plugin)
