// A gain factor as decibels and back: the one conversion the effects' texts and the tools use.
#pragma once

#include <cmath>

namespace zu {

// 20 log10(gain): 0 gives -infinity, a negative gain NaN.
inline double gainToDecibels(double gain) {
    return 20.0 * std::log10(gain);
}

// 10^(dB / 20): -infinity gives 0.
inline double decibelsToGain(double decibels) {
    return std::pow(10.0, decibels / 20.0);
}

} // namespace zu
