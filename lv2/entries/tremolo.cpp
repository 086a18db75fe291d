/*
 * Builds the Tremolo LV2 binary by exporting its descriptor through ZU_LV2_ENTRY.
 */
#include "tremolo.h"
#include "plugin.h"
#include "plugins.h"

ZU_LV2_ENTRY(Tremolo, zu::lv2::kTremolo)
