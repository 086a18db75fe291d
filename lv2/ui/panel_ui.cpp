/*
 * Runs the panel as an LV2 user interface. The members are built in their declared order, host
 * then link then panel, which the initializer relies on: the link takes the host's touch and the
 * panel takes the link. The panel's own resize requests go to the host through askForSize.
 */
#include "panel_ui.h"

#include <cstring>
#include <stdexcept>

namespace zu::lv2 {

PanelUi::PanelUi(const PluginDescription& plugin, LV2UI_Write_Function write,
                 LV2UI_Controller controller, LV2UI_Widget* widget,
                 const LV2_Feature* const* features)
    : host(UiFeatures::read(features)), link(plugin, write, controller, host.touch), panel(link) {
    panel.SetHostScale(host.scaleFactor);
    panel.OnResize = [this](int width, int height) { askForSize(width, height); };
    *widget = nullptr;
    // Without a parent window, `widget` stays null and the panel waits for show.
    if (host.parent != 0) {
        if (!open(host.parent)) throw std::runtime_error("the panel cannot be opened");
        *widget = reinterpret_cast<LV2UI_Widget>(panel.Form()->Handle());
    }
}

bool PanelUi::open(std::uintptr_t parent) {
    if (!panel.Open(parent)) return false;
    const TSize size = panel.PixelSize();
    // The host hears of the size only when it offers resize and the panel is embedded. A top-level
    // window opened by show sends no request.
    askForSize(size.cx, size.cy);
    return true;
}

void PanelUi::askForSize(int width, int height) {
    if (host.resize && host.parent != 0) host.resize->ui_resize(host.resize->handle, width, height);
}

void PanelUi::portEvent(std::uint32_t port, std::uint32_t size, std::uint32_t format,
                        const void* buffer) {
    // Anything but a single float of format 0 is dropped.
    if (format != 0 || size != sizeof(float) || !buffer) return;
    float units;
    std::memcpy(&units, buffer, sizeof units);
    link.told(port, units);
}

int PanelUi::idle() {
    // Edits too: the host need not tell the panel what it wrote.
    if (link.takeChange()) panel.Update();
    panel.Idle();
    return 0;
}

int PanelUi::show() {
    // An already open form returns 0 without opening again.
    return panel.Form() || open(0) ? 0 : 1;
}

int PanelUi::hide() {
    panel.Close();
    return 0;
}

} // namespace zu::lv2
