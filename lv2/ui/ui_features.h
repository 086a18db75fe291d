// What a host offers an LV2 user interface, read from the features it passes to instantiate:
// the parent window, window resizing, touch (the begin and end of a gesture) and the scale of its
// windows (ui:scaleFactor among the options, which needs urid:map). Every one is optional.
#pragma once

#include <lv2/core/lv2.h>
#include <lv2/ui/ui.h>

#include <cstdint>

namespace zu::lv2 {

struct UiFeatures {
    // ui:parent: the native window to embed in; 0 when none.
    std::uintptr_t parent = 0;
    // ui:resize and ui:touch; null when not offered.
    const LV2UI_Resize* resize = nullptr;
    const LV2UI_Touch* touch = nullptr;
    // ui:scaleFactor: device pixels per logical pixel; 0 when not stated (or not as a positive
    // atom:Float).
    float scaleFactor = 0;

    // `features`: the host's null-terminated list, or null.
    static UiFeatures read(const LV2_Feature* const* features);
};

} // namespace zu::lv2
