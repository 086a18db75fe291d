// The X11 UI of the faulty LV2 test plug-in: it makes no window of its own; with ZU_FAULT
// ui-refuses, its instantiate returns null.
#include <lv2/ui/ui.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

int kInstance;

LV2UI_Handle instantiate(const LV2UI_Descriptor*, const char*, const char*, LV2UI_Write_Function,
                         LV2UI_Controller, LV2UI_Widget* widget, const LV2_Feature* const*) {
    const char* fault = std::getenv("ZU_FAULT");
    if (fault != nullptr && std::strcmp(fault, "ui-refuses") == 0) return nullptr;
    *widget = nullptr;
    return &kInstance;
}

void cleanup(LV2UI_Handle) {}

constexpr LV2UI_Descriptor kDescriptor = {"urn:zu-plugins:test:faulty#ui", instantiate, cleanup,
                                          nullptr, nullptr};

} // namespace

extern "C" __attribute__((visibility("default"))) const LV2UI_Descriptor*
lv2ui_descriptor(std::uint32_t index) {
    return index == 0 ? &kDescriptor : nullptr;
}
