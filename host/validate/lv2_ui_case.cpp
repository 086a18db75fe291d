// LV2 UI (where the plug-in has one): each UI's binary loads and its descriptor names the UI;
// an X11 UI is instantiated in a host window (Xvfb will do), told every control's value, idled
// and cleaned up. UIs of other toolkits are loaded, not instantiated.
#include <dlfcn.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>

#include <cstdlib>
#include <string>

#include "cases.h"
#include "host_window.h"
#include "lv2_plugin.h"

namespace zu::validate {

namespace {

// Rounds of UI idle calls and host-window event processing.
constexpr int kIdles = 30;

// Turns a file URI node into a local path. It gives an empty string when the node is null or lilv
// parses no path, and releases the parsed string with lilv_free.
std::string pathOf(const LilvNode* fileUri) {
    char* path = fileUri ? lilv_file_uri_parse(lilv_node_as_uri(fileUri), nullptr) : nullptr;
    const std::string text = path ? path : "";
    lilv_free(path);
    return text;
}

// Given to the UI as its write function. It drops every value the UI sends, since no plug-in
// instance is connected to the UI.
void writeNothing(LV2UI_Controller, std::uint32_t, std::uint32_t, std::uint32_t, const void*) {}

// Accepts any size the UI asks for by returning 0, the LV2 UI resize interface's value for
// success.
int resizeNothing(LV2UI_Feature_Handle, int, int) {
    return 0;
}

void instantiate(CaseContext& context, Lv2Plugin& plugin, const LV2UI_Descriptor& descriptor,
                 const std::string& bundle) {
    // An unset or empty DISPLAY both count as no X display.
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        context.note("no X display: the X11 UI was not instantiated (run under Xvfb)");
        return;
    }
    // The host window gives the UI its parent through the ui:parent feature below.
    auto window = host::openHostWindow("zu-validate", 640, 480);
    LV2UI_Resize resize{nullptr, resizeNothing};
    // Holds only the zero-key entry that ends an LV2 options list, so the UI receives an empty
    // list.
    const LV2_Options_Option options[] = {{LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr}};
    const LV2_Feature parent{LV2_UI__parent, window->nativeHandle()};
    const LV2_Feature map{LV2_URID__map, &plugin.urids.mapFeature};
    const LV2_Feature unmap{LV2_URID__unmap, &plugin.urids.unmapFeature};
    const LV2_Feature resizing{LV2_UI__resize, &resize};
    // The idle-interface feature carries no data; it only declares that the host will call idle.
    const LV2_Feature idle{LV2_UI__idleInterface, nullptr};
    const LV2_Feature optionList{LV2_OPTIONS__options, const_cast<LV2_Options_Option*>(options)};
    // LV2 feature arrays end with a null pointer.
    const LV2_Feature* features[] = {&parent, &map, &unmap, &resizing, &idle, &optionList, nullptr};
    LV2UI_Widget widget = nullptr;
    context.step("instantiating " + std::string(descriptor.URI));
    // The controller passed is null, which writeNothing ignores. The UI reports its widget through
    // the widget argument.
    LV2UI_Handle handle =
        descriptor.instantiate(&descriptor, context.pluginUri.c_str(), bundle.c_str(), writeNothing,
                               nullptr, &widget, features);
    if (handle == nullptr) {
        context.fail("the UI <" + std::string(descriptor.URI) + "> returned no instance");
        return;
    }
    context.step("the UI told every control's value and idled");
    // port_event is optional. Format 0 means a plain float value, and every control port, input or
    // output, is sent its start value.
    if (descriptor.port_event)
        for (const Lv2Port& p : plugin.ports)
            if (p.type == Lv2Port::Type::control) {
                const float value = p.startValue();
                descriptor.port_event(handle, p.index, sizeof value, 0, &value);
            }
    // With no extension_data, or no idle interface, the loop below only processes the window's
    // events.
    const auto* idler = descriptor.extension_data
                            ? static_cast<const LV2UI_Idle_Interface*>(
                                  descriptor.extension_data(LV2_UI__idleInterface))
                            : nullptr;
    for (int i = 0; i < kIdles; ++i) {
        if (idler) idler->idle(handle);
        window->processEvents();
    }
    context.count("calls", kIdles);
    context.step("cleaning the UI up");
    // Events are processed once more after cleanup, while the host window is still open.
    descriptor.cleanup(handle);
    window->processEvents();
}

} // namespace

void lv2UiCase(CaseContext& context) {
    Lv2Plugin plugin(context);
    LilvUIs* uis = lilv_plugin_get_uis(plugin.plugin);
    if (uis == nullptr || lilv_uis_size(uis) == 0) {
        context.note("no UI");
        lilv_uis_free(uis);
        return;
    }
    // Used only to tell X11 UIs from UIs of other toolkits.
    const LilvNode* x11 = plugin.node(LV2_UI__X11UI);
    LILV_FOREACH(uis, i, uis) {
        const LilvUI* ui = lilv_uis_get(uis, i);
        const std::string uri = lilv_node_as_uri(lilv_ui_get_uri(ui));
        const std::string binary = pathOf(lilv_ui_get_binary_uri(ui));
        context.step("loading the binary of the UI <" + uri + ">");
        // RTLD_NOW resolves every symbol at load time, so a missing symbol fails here rather than
        // at a later call. RTLD_LOCAL keeps the UI's symbols out of the global namespace.
        void* library = ::dlopen(binary.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            const char* why = ::dlerror();
            context.fail("the UI <" + uri + ">'s binary does not load: " + (why ? why : ""));
            continue;
        }
        const auto entry =
            reinterpret_cast<LV2UI_DescriptorFunction>(::dlsym(library, "lv2ui_descriptor"));
        const LV2UI_Descriptor* descriptor = nullptr;
        // Walks descriptor indices until the entry point returns null. If several match, the last
        // one is kept. Without an entry point the loop does not run, and the binary fails below.
        for (std::uint32_t d = 0; entry != nullptr; ++d) {
            const LV2UI_Descriptor* candidate = entry(d);
            if (candidate == nullptr) break;
            if (uri == candidate->URI) descriptor = candidate;
        }
        if (descriptor == nullptr) {
            context.fail("the UI <" + uri + ">'s binary has no descriptor of that URI");
            continue;
        }
        // The UI receives its bundle directory as a path rather than a URI.
        if (lilv_ui_is_a(ui, x11))
            instantiate(context, plugin, *descriptor, pathOf(lilv_ui_get_bundle_uri(ui)));
        else
            context.note("the UI <" + uri +
                         "> is for another toolkit than X11: loaded, not "
                         "instantiated");
        // Left loaded: toolkits do not all survive being unloaded.
    }
    lilv_uis_free(uis);
}

} // namespace zu::validate
