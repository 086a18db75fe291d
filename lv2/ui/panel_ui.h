// ZuTarvel2's panel as an LV2 user interface (ui:X11UI): the panel of the VST 2 editor, linked
// to the effect through its control ports (told of the host's changes through port events,
// edits through the host's write function, gestures through ui:touch), in the host's window
// (ui:parent) or in a window of its own (ui:showInterface), at the host's ui:scaleFactor.
// Every call comes from the host's user-interface thread.
#pragma once

#include <lv2/ui/ui.h>

#include "description.h"
#include "port_link.h"
#include "tarvel_panel.h"
#include "ui_features.h"

namespace zu::lv2 {

class PanelUi {
public:
    // Reads the host's `features`; with a parent, opens the panel in it and sets `widget` to the
    // panel's window. Throws when the panel cannot be opened.
    PanelUi(const PluginDescription& plugin, LV2UI_Write_Function write,
            LV2UI_Controller controller, LV2UI_Widget* widget, const LV2_Feature* const* features);
    PanelUi(const PanelUi&) = delete;
    PanelUi& operator=(const PanelUi&) = delete;

    // A control port's new value (format 0: one float, in units); other ports are ignored. The
    // panel shows it at the next idle and sends nothing back.
    void portEvent(std::uint32_t port, std::uint32_t size, std::uint32_t format,
                   const void* buffer);
    // Handles the panel's window events and brings its controls up to date. Always 0.
    int idle();
    // ui:showInterface: the panel in a top-level window of its own (1 when none can be opened);
    // hide closes it.
    int show();
    int hide();

private:
    // Opens the panel inside `parent`, or as a top-level window when that is zero, and asks the
    // host for a window of its size; false when no window can be opened.
    bool open(std::uintptr_t parent);
    void askForSize(int width, int height);

    UiFeatures host;
    PortLink link;
    TarvelPanel panel;
};

} // namespace zu::lv2
