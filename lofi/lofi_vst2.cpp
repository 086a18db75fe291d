/*
 * Gives the VST 2 edition its parameter labels, and shows each parameter as its value in units.
 */
#include "lofi_vst2.h"

#include "text.h"

using Texts = zu::vst2::Edition<LoFi>;

const zu::vst2::ParameterText Texts::kTexts[LoFi::kNumParams] = {
    {"Bit      ", "Depth    "}, {"Rate     ", "Hz       "}, {"Interpolate", "         "}};

void Texts::display(const LoFi& core, VstInt32 index, char* text) {
    if (!LoFi::isParameter(index)) return;
    const zu::Parameter& parameter = LoFi::kParameters[index];
    const auto units = static_cast<int>(parameter.toUnits(core.getParameter(index)));
    switch (index) {
    case LoFi::kBit:
        zu::formatText(text, "%2i", units);
        break;
    case LoFi::kRate:
        zu::formatText(text, "%i", units);
        break;
    default:
        // Only Interpolate reaches here; its units of 0 or 1 select "No" or "Yes".
        zu::formatChoice(text, parameter.choices[static_cast<std::size_t>(units)]);
        break;
    }
}
