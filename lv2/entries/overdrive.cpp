/*
 * Builds the Overdrive LV2 binary by exporting its descriptor through ZU_LV2_ENTRY.
 */
#include "overdrive.h"
#include "plugin.h"
#include "plugins.h"

ZU_LV2_ENTRY(Overdrive, zu::lv2::kOverdrive)
