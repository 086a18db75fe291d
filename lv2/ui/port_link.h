// The parameter link of an LV2 user interface, which may live in another process than the
// effect: a value is what the host last told of its control port (or what the panel last wrote
// to it), edits are written to the port in the parameter's units, and a gesture is the host's
// touch where it offers ui:touch. User-interface thread only.
#pragma once

#include <lv2/ui/ui.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "description.h"
#include "parameter_link.h"

namespace zu::lv2 {

class PortLink final : public ParameterLink {
public:
    // `plugin` outlives the link; `touch` may be null (the host offers no ui:touch).
    PortLink(const PluginDescription& plugin, LV2UI_Write_Function write,
             LV2UI_Controller controller, const LV2UI_Touch* touch);

    float value(std::int32_t index) override;
    void edit(std::int32_t index, float value) override;
    void beginEdit(std::int32_t index) override;
    void endEdit(std::int32_t index) override;

    // The host tells a control port's value in units (a port event). Nothing is kept for a port
    // of no parameter or a NaN.
    void told(std::uint32_t port, float units);
    // Whether a value changed (told by the host or edited) since the last call.
    bool takeChange() { return std::exchange(changed, false); }

private:
    bool isParameter(std::int32_t index) const;

    const PluginDescription& plugin;
    LV2UI_Write_Function write;
    LV2UI_Controller controller;
    const LV2UI_Touch* touch;
    std::vector<float> values; // normalised, by index
    bool changed = false;
};

} // namespace zu::lv2
