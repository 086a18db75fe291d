/*
 * Exports the lo-fi effect's VST 2 plug-in entry point.
 */
#include "entry.h"
#include "lofi_vst2.h"

ZU_PLUGIN_ENTRY(LoFiPlugin)
