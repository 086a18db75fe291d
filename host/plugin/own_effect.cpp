/*
 * Recognises our catalog effects in a loaded instance and writes their table values as text.
 * ownEffect and findTableParameter search the catalog and a parameter table, and unitsText turns a
 * value in units into a choice name or a number with its unit symbol.
 */
#include "own_effect.h"

#include <cctype>
#include <cstdio>

namespace zu::host {

namespace {

std::string lowerCase(const std::string& s) {
    std::string out;
    for (const unsigned char c : s)
        out += static_cast<char>(std::tolower(c));
    return out;
}

} // namespace

std::string numberText(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6g", static_cast<double>(value));
    return buffer;
}

const catalog::Effect* ownEffect(PluginInstance& instance) {
    // The first catalog entry matching both wins; the count check keeps an ID match whose table
    // has a different size from being read through that table.
    for (const catalog::Effect* effect : catalog::kEffects)
        if (instance.record().uniqueID == fourCharLowFirst(effect->identity.uniqueId) &&
            instance.record().numParams == static_cast<VstInt32>(effect->parameters.size()))
            return effect;
    return nullptr;
}

VstInt32 findTableParameter(const catalog::Effect& effect, const std::string& name) {
    const std::string wanted = lowerCase(name);
    for (std::size_t i = 0; i < effect.parameters.size(); ++i)
        if (lowerCase(effect.parameters[i].symbol) == wanted ||
            lowerCase(effect.parameters[i].name) == wanted)
            return static_cast<VstInt32>(i);
    return -1;
}

std::string unitsText(const Parameter& parameter, float units) {
    if (!parameter.choices.empty()) {
        // Units minus the minimum, truncated, index the choices: minimum 0 and units 2 give
        // choices[2]; an index past the list falls through to a number.
        const auto choice = static_cast<std::size_t>(units - parameter.minimum);
        if (choice < parameter.choices.size()) return parameter.choices[choice];
    }
    const std::string unit = unitSymbol(parameter.unit);
    return unit.empty() ? numberText(units) : numberText(units) + " " + unit;
}

} // namespace zu::host
