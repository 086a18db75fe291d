/*
 * Builds the Tarvel2 LV2 binary by exporting its descriptor through ZU_LV2_ENTRY.
 */
#include "tarvel2.h"
#include "plugin.h"
#include "plugins.h"

ZU_LV2_ENTRY(Tarvel2, zu::lv2::kTarvel2)
