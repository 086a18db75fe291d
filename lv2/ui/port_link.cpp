/*
 * Keeps one normalised value per parameter, starting at each parameter's default. Edits and host
 * reports both update that value and raise the changed flag, which takeChange reads and clears.
 */
#include "port_link.h"

#include <cmath>

#include "ports.h"

namespace zu::lv2 {

PortLink::PortLink(const PluginDescription& description, LV2UI_Write_Function writeFunction,
                   LV2UI_Controller hostController, const LV2UI_Touch* hostTouch)
    : plugin(description), write(writeFunction), controller(hostController), touch(hostTouch) {
    for (const Parameter& p : plugin.parameters)
        values.push_back(p.defaultValue);
}

bool PortLink::isParameter(std::int32_t index) const {
    return index >= 0 && static_cast<std::size_t>(index) < values.size();
}

float PortLink::value(std::int32_t index) {
    return isParameter(index) ? values[static_cast<std::size_t>(index)] : 0.0f;
}

void PortLink::edit(std::int32_t index, float value) {
    if (!isParameter(index)) return;
    const auto i = static_cast<std::size_t>(index);
    // Storing the round trip of the value, not the value itself, makes the panel show what the
    // port will report. A stepped parameter's edit, for example, lands on its step.
    const float units = plugin.parameters[i].toUnits(value);
    // The port holds units: the panel shows what it holds, as the host will tell it.
    values[i] = plugin.parameters[i].toNormalised(units);
    changed = true;
    // Control port numbers come from controlPort, and format 0 means a plain float value.
    write(controller, controlPort(static_cast<std::uint32_t>(index)), sizeof units, 0, &units);
}

void PortLink::beginEdit(std::int32_t index) {
    if (touch && isParameter(index))
        touch->touch(touch->handle, controlPort(static_cast<std::uint32_t>(index)), true);
}

void PortLink::endEdit(std::int32_t index) {
    if (touch && isParameter(index))
        touch->touch(touch->handle, controlPort(static_cast<std::uint32_t>(index)), false);
}

void PortLink::told(std::uint32_t port, float units) {
    // Ports below kFirstControl are dropped first, so the subtraction below cannot wrap.
    if (port < kFirstControl || std::isnan(units)) return;
    const std::uint32_t index = port - kFirstControl;
    // Ports past the last parameter are ignored.
    if (index >= values.size()) return;
    values[index] = plugin.parameters[index].toNormalised(units);
    changed = true;
}

} // namespace zu::lv2
