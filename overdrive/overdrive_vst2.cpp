/*
 * Formats the overdrive's parameters for the VST 2 host. Each value is turned into units, then
 * written as a whole drive level, as a percentage, or as a volume in decibels.
 */
#include "overdrive_vst2.h"

#include <cstring>

#include "decibels.h"
#include "text.h"

using Texts = zu::vst2::Edition<Overdrive>;

const zu::vst2::ParameterText Texts::kTexts[Overdrive::kNumParams] = {
    {"Drive    ", "         "}, {"Depth    ", "         "}, {"Volume   ", "dB       "}};

void Texts::display(const Overdrive& core, VstInt32 index, char* text) {
    // For an unknown index the text is left as it was.
    if (!Overdrive::isParameter(index)) return;
    const float units = Overdrive::kParameters[index].toUnits(core.getParameter(index));
    switch (index) {
    case Overdrive::kDrive:
        zu::formatText(text, "%3i", static_cast<int>(units));
        break;
    case Overdrive::kDepth:
        zu::formatText(text, "%3.2f%%", static_cast<double>(units));
        break;
    default: // the gain in decibels
        // A gain of zero has no decibel value, so it is shown as -Inf instead.
        if (units > 0.0f)
            zu::formatText(text, "%.3f dB", zu::gainToDecibels(units));
        else
            std::strcpy(text, "   -Inf  ");
        break;
    }
}
