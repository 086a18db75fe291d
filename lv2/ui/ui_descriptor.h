// The descriptor of the panel's user interface, with the idle and show interfaces.
// ZU_LV2_UI_ENTRY(description) in one source file makes the UI's binary.
#pragma once

#include <lv2/ui/ui.h>

#include <cstring>
#include <string>

#include "panel_ui.h"
#include "uris.h"

namespace zu::lv2 {

// Taking the description by reference as a template argument gives each plug-in its own set of
// static functions, which fit the C callback slots of LV2UI_Descriptor.
template <const PluginDescription& Plugin> struct UiDescriptor {
    static LV2UI_Handle instantiate(const LV2UI_Descriptor*, const char*, const char*,
                                    LV2UI_Write_Function write, LV2UI_Controller controller,
                                    LV2UI_Widget* widget, const LV2_Feature* const* features) {
        // Every exception, including one from a panel that cannot be opened, becomes a null
        // handle. That reports a failed instantiation and keeps exceptions from crossing into the
        // host's C code.
        try {
            return new PanelUi(Plugin, write, controller, widget, features);
        } catch (...) {
            return nullptr;
        }
    }
    static PanelUi& self(LV2UI_Handle handle) { return *static_cast<PanelUi*>(handle); }
    // The handle is the pointer that instantiate returned, so cleanup deletes the PanelUi.
    static void cleanup(LV2UI_Handle handle) { delete &self(handle); }
    static void portEvent(LV2UI_Handle handle, std::uint32_t port, std::uint32_t size,
                          std::uint32_t format, const void* buffer) {
        self(handle).portEvent(port, size, format, buffer);
    }
    static int idle(LV2UI_Handle handle) { return self(handle).idle(); }
    static int show(LV2UI_Handle handle) { return self(handle).show(); }
    static int hide(LV2UI_Handle handle) { return self(handle).hide(); }
    // The interfaces are function-local statics, so the pointers stay valid for the life of the
    // library. Any other URI gets null.
    static const void* extensionData(const char* uri) {
        static const LV2UI_Idle_Interface idleInterface{idle};
        static const LV2UI_Show_Interface showInterface{show, hide};
        if (std::strcmp(uri, LV2_UI__idleInterface) == 0) return &idleInterface;
        if (std::strcmp(uri, LV2_UI__showInterface) == 0) return &showInterface;
        return nullptr;
    }
};

} // namespace zu::lv2

// Exports lv2ui_descriptor, which offers only index 0. The URI string is static, so its c_str
// stays valid in the descriptor.
#define ZU_LV2_UI_ENTRY(description)                                                               \
    extern "C" __attribute__((visibility("default"))) const LV2UI_Descriptor* lv2ui_descriptor(    \
        std::uint32_t index) {                                                                     \
        using D = zu::lv2::UiDescriptor<description>;                                              \
        static const std::string uri = zu::lv2::uiUri(description.name);                           \
        static const LV2UI_Descriptor descriptor = {uri.c_str(), D::instantiate, D::cleanup,       \
                                                    D::portEvent, D::extensionData};               \
        return index == 0 ? &descriptor : nullptr;                                                 \
    }
