/*
 * Reads the host's features in one pass. The map and the options are only remembered while
 * scanning, and the scale is taken from them after the loop.
 */
#include "ui_features.h"

#include <lv2/atom/atom.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include <cmath>
#include <cstring>

namespace zu::lv2 {

namespace {

// The scale stated among `options` (ended by an option with key 0 and no value), or 0.
float scaleFactorOf(const LV2_Options_Option* options, const LV2_URID_Map& map) {
    const LV2_URID key = map.map(map.handle, LV2_UI__scaleFactor);
    const LV2_URID floatType = map.map(map.handle, LV2_ATOM__Float);
    // The list ends at an option with key 0 and a null value; the first matching float wins.
    for (const LV2_Options_Option* o = options; o->key != 0 || o->value != nullptr; ++o) {
        if (o->key != key || o->type != floatType || o->size != sizeof(float) || !o->value)
            continue;
        float scale;
        std::memcpy(&scale, o->value, sizeof scale);
        // A scale that is infinite, NaN, zero or negative counts the same as none, 0.
        return std::isfinite(scale) && scale > 0 ? scale : 0;
    }
    return 0;
}

// The interface a feature offers, or null when it lacks its function.
template <class Interface, class Function>
const Interface* usable(const Interface* offered, Function Interface::*function) {
    // A null feature, or one whose function pointer is null, is treated as not offered.
    return offered && offered->*function ? offered : nullptr;
}

} // namespace

UiFeatures UiFeatures::read(const LV2_Feature* const* features) {
    UiFeatures found;
    const LV2_URID_Map* map = nullptr;
    const LV2_Options_Option* options = nullptr;
    // A null list is accepted and yields all defaults.
    for (const LV2_Feature* const* f = features; f && *f; ++f) {
        const char* uri = (*f)->URI;
        void* data = (*f)->data;
        if (std::strcmp(uri, LV2_UI__parent) == 0)
            found.parent = reinterpret_cast<std::uintptr_t>(data);
        else if (std::strcmp(uri, LV2_UI__resize) == 0)
            found.resize = usable(static_cast<const LV2UI_Resize*>(data), &LV2UI_Resize::ui_resize);
        else if (std::strcmp(uri, LV2_UI__touch) == 0)
            found.touch = usable(static_cast<const LV2UI_Touch*>(data), &LV2UI_Touch::touch);
        else if (std::strcmp(uri, LV2_URID__map) == 0)
            map = usable(static_cast<const LV2_URID_Map*>(data), &LV2_URID_Map::map);
        else if (std::strcmp(uri, LV2_OPTIONS__options) == 0)
            options = static_cast<const LV2_Options_Option*>(data);
    }
    // The scale needs both features, in whichever order the host passed them.
    if (map && options) found.scaleFactor = scaleFactorOf(options, *map);
    return found;
}

} // namespace zu::lv2
