// ZuTarvel2's panel as an LV2 user interface (ui:X11UI): the panel of the VST 2 editor, told of
// the host's changes through port events and sending its edits through the host's write
// function, in the host's window (ui:parent) or in a window of its own (ui:showInterface).
// Every call comes from the host's user-interface thread.
#pragma once

#include <lv2/ui/ui.h>

#include <memory>

#include "description.h"

class PlugInEditor;

namespace zu::lv2 {

class PanelUi {
public:
    // Finds ui:parent and ui:resize among `features`; with a parent, opens the panel in it and
    // sets `widget` to the panel's window. Throws when the panel cannot be opened.
    PanelUi(const PluginDescription& plugin, LV2UI_Write_Function write,
            LV2UI_Controller controller, LV2UI_Widget* widget, const LV2_Feature* const* features);
    ~PanelUi();
    PanelUi(const PanelUi&) = delete;
    PanelUi& operator=(const PanelUi&) = delete;

    // A control port's new value (format 0: one float, in units); other ports are ignored.
    void portEvent(std::uint32_t port, std::uint32_t size, std::uint32_t format,
                   const void* buffer);
    // Handles the panel's window events and brings its controls up to date. 0 while the panel
    // is open or was never shown.
    int idle();
    // ui:showInterface: the panel in a top-level window of its own; hide closes it.
    int show();
    int hide();

private:
    class Link;

    // Opens the panel inside `parent`, or as a top-level window when that is zero.
    void open(std::uintptr_t parent);

    const PluginDescription& plugin;
    std::unique_ptr<Link> link;
    PlugInEditor* editor;
    const LV2UI_Resize* resize = nullptr;
};

} // namespace zu::lv2
