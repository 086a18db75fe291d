// Parameter values in the plug-in's own units: what its display texts say, found by setting
// values across 0..1 and reading the texts back, as a user reads them in a host.
#pragma once

#include <string>
#include <vector>

#include "plugin_instance.h"

namespace zu::host {

struct ParameterRange {
    enum class Kind { noTexts, numbers, choices };
    struct Choice {
        std::string text;
        float value; // the middle of the values that show the text
    };

    Kind kind = Kind::noTexts;
    std::string lowest, highest; // numbers: the texts of the smallest and largest number
    std::string unit;            // numbers: the display's own unit, else the label
    std::vector<Choice> choices; // choices: in the order of their values

    // "0.01 to 20.00 Hz", "SINE, TRI, ...", or "0 to 1 (no value texts)"
    std::string describe() const;
};

// Reads the texts across the range; the parameter's value is restored afterwards. A parameter of
// ours that shows no texts gives its table's range.
ParameterRange probeRange(PluginInstance& instance, VstInt32 index);

// How a normalised value is written where a value in units could stand: "norm:0.25".
inline constexpr char kNormalisedPrefix[] = "norm:";

struct ResolvedValue {
    float value;         // normalised
    std::string display; // its display text and label, "6.00 Hz"
    bool fromText;       // false when given as a normalised value
};

// `text` is a value as the parameter shows it, a number with or without its unit ("6Hz",
// "-6 dB", "50%", "0", "8") or one of its texts ("square", "-inf"), or a normalised value from 0
// to 1 written "norm:0.25". A bare number is always in the parameter's unit, whatever its size.
// Our own plug-ins' values convert through their parameter tables, in the tables' units
// (decibels where the plug-in shows a gain in decibels; ZuTarvel2, which shows no texts, in its
// table's units), a value at either end of the range landing exactly on it. Other plug-ins'
// values are found by their display texts: the normalised value whose display comes closest,
// the very end of the range for a number either end shows. The parameter's value is restored
// afterwards. Throws HostError naming the parameter and what it takes.
ResolvedValue resolveValue(PluginInstance& instance, VstInt32 index, const std::string& text);

// The display text and label of the parameter's current value, "6.00 Hz" (trimmed); for a
// parameter of ours that shows no text, its value in its table's units.
std::string displayWithLabel(PluginInstance& instance, VstInt32 index);

// The parameter's name without its padding; a parameter of ours without one, its table's name.
std::string trimmedName(PluginInstance& instance, VstInt32 index);
// "'Frequency'", or "parameter 3" for a parameter without a name; for messages.
std::string parameterCalled(PluginInstance& instance, VstInt32 index);

} // namespace zu::host
