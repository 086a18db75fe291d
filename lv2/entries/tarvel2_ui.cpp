/*
 * Exports the Tarvel2 plug-in's LV2 UI descriptor through ZU_LV2_UI_ENTRY.
 */
#include "plugins.h"
#include "ui_descriptor.h"

ZU_LV2_UI_ENTRY(zu::lv2::kTarvel2)
