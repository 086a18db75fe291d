/*
 * Exports the overdrive plug-in's entry point, built from OverdrivePlugin.
 */
#include "entry.h"
#include "overdrive_vst2.h"

ZU_PLUGIN_ENTRY(OverdrivePlugin)
