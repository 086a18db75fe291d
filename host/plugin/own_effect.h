// Our own four plug-ins as the host tools know them: recognised by their unique ID and read
// through their parameter tables, in the tables' units, rather than through display texts.
#pragma once

#include <string>

#include "effects.h"
#include "plugin_instance.h"

namespace zu::host {

// The effect `instance` is when it is one of ours (its unique ID, and as many parameters as the
// table has), else null.
const catalog::Effect* ownEffect(PluginInstance& instance);

// The parameter whose symbol or name is `name` (compared without case), or -1.
VstInt32 findTableParameter(const catalog::Effect& effect, const std::string& name);

// A number in units to six significant digits: "0.01", "40000", "30" for 30.000002.
std::string numberText(float value);

// A value in units as a user writes it: the choice's name, "50 %", "1.4 ×".
std::string unitsText(const Parameter& parameter, float units);

} // namespace zu::host
