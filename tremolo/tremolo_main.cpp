/*
 * Exports the plug-in entry point for the tremolo's VST 2 edition.
 */
#include "entry.h"
#include "tremolo_vst2.h"

ZU_PLUGIN_ENTRY(TremoloPlugin)
