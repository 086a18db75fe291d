#include "panel_ui.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "audioeffect.h"
#include "plugin_editor.h"
#include "ports.h"

namespace zu::lv2 {

// The effect as the panel sees it from another process: the values the host last reported,
// normalised, and edits written to the host's control ports in units.
class PanelUi::Link : public AudioEffect {
public:
    Link(const PluginDescription& description, LV2UI_Write_Function writeFunction,
         LV2UI_Controller hostController)
        : AudioEffect(nullptr, 1, static_cast<VstInt32>(description.parameters.size())),
          plugin(description), write(writeFunction), controller(hostController) {
        for (std::size_t i = 0; i < plugin.parameters.size(); ++i)
            values[i] = plugin.parameters[i].defaultValue;
    }

    // A value the host reports; the panel shows it at the next idle.
    void setParameter(VstInt32 index, float value) override {
        if (!isParameter(index)) return;
        values[index] = value;
        if (editor) editor->postUpdate();
    }
    float getParameter(VstInt32 index) override {
        return isParameter(index) ? values[index] : 0.0f;
    }
    // An edit of the panel: kept, and written to the host.
    void setParameterAutomated(VstInt32 index, float value) override {
        if (!isParameter(index)) return;
        values[index] = value;
        const auto i = static_cast<std::size_t>(index);
        const float units = plugin.parameters[i].toUnits(value);
        write(controller, controlPort(static_cast<std::uint32_t>(i)), sizeof units, 0, &units);
    }
    void process(float**, float**, VstInt32) override {}

    bool isParameter(VstInt32 index) const {
        return index >= 0 && static_cast<std::size_t>(index) < plugin.parameters.size();
    }

private:
    const PluginDescription& plugin;
    LV2UI_Write_Function write;
    LV2UI_Controller controller;
    float values[16] = {};
};

PanelUi::PanelUi(const PluginDescription& description, LV2UI_Write_Function write,
                 LV2UI_Controller controller, LV2UI_Widget* widget,
                 const LV2_Feature* const* features)
    : plugin(description), link(std::make_unique<Link>(description, write, controller)),
      editor(new PlugInEditor(link.get())) {
    std::uintptr_t parent = 0;
    for (const LV2_Feature* const* f = features; f && *f; ++f) {
        if (std::strcmp((*f)->URI, LV2_UI__parent) == 0)
            parent = reinterpret_cast<std::uintptr_t>((*f)->data);
        else if (std::strcmp((*f)->URI, LV2_UI__resize) == 0)
            resize = static_cast<const LV2UI_Resize*>((*f)->data);
    }
    if (parent != 0) {
        open(parent);
        *widget = reinterpret_cast<LV2UI_Widget>(editor->Form()->Handle());
    } else {
        *widget = nullptr;
    }
}

PanelUi::~PanelUi() = default;

void PanelUi::open(std::uintptr_t parent) {
    if (editor->open(reinterpret_cast<void*>(parent)) == 0)
        throw std::runtime_error("the panel cannot be opened");
    if (resize) {
        ERect* rect = nullptr;
        editor->getRect(&rect);
        resize->ui_resize(resize->handle, rect->right - rect->left, rect->bottom - rect->top);
    }
}

void PanelUi::portEvent(std::uint32_t port, std::uint32_t size, std::uint32_t format,
                        const void* buffer) {
    if (format != 0 || size != sizeof(float) || port < kFirstControl) return;
    const std::uint32_t index = port - kFirstControl;
    if (index >= plugin.parameters.size()) return;
    float units;
    std::memcpy(&units, buffer, sizeof units);
    if (std::isnan(units)) return;
    link->setParameter(static_cast<VstInt32>(index), plugin.parameters[index].toNormalised(units));
}

int PanelUi::idle() {
    editor->idle();
    return 0;
}

int PanelUi::show() {
    if (!editor->Form()) open(0);
    return 0;
}

int PanelUi::hide() {
    editor->close();
    return 0;
}

} // namespace zu::lv2
