/*
 * Provides the tremolo's VST 2 texts: a fixed name and label per parameter, padded to nine
 * characters, and the value shown for each parameter.
 */
#include "tremolo_vst2.h"

#include "text.h"

using Texts = zu::vst2::Edition<Tremolo>;

const zu::vst2::ParameterText Texts::kTexts[Tremolo::kNumParams] = {{"Frequency", "Hz       "},
                                                                    {"Depth    ", "         "},
                                                                    {"Tremolo  ", "Waveform "},
                                                                    {"Stereo   ", "Output   "}};

// An index that is not a parameter leaves text unchanged. Frequency is shown with two decimals,
// depth with two decimals and a percent sign, and Waveform and Stereo show their choice names.
void Texts::display(const Tremolo& core, VstInt32 index, char* text) {
    if (!Tremolo::isParameter(index)) return;
    const zu::Parameter& parameter = Tremolo::kParameters[index];
    const float units = parameter.toUnits(core.getParameter(index));
    switch (index) {
    case Tremolo::kFrequency:
        zu::formatText(text, "%2.2f", static_cast<double>(units));
        break;
    case Tremolo::kDepth:
        zu::formatText(text, "%3.2f%%", static_cast<double>(units));
        break;
    default:
        // The choice parameters' units are whole indices, which select the name.
        zu::formatChoice(text, parameter.choices[static_cast<std::size_t>(units)]);
        break;
    }
}
