/*
 * Builds the LoFi LV2 binary by exporting its descriptor through ZU_LV2_ENTRY.
 */
#include "lofi.h"
#include "plugin.h"
#include "plugins.h"

ZU_LV2_ENTRY(LoFi, zu::lv2::kLoFi)
