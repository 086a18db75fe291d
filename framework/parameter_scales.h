// The conversions that several effects' parameters share, as pure functions for the tables.
#pragma once

#include <cmath>
#include <cstdint>

#include "convert.h"

namespace zu::scales {

// x within 0..1; NaN gives 0.
constexpr float withinUnit(double x) {
    if (!(x > 0.0)) return 0.0f;
    return x < 1.0 ? static_cast<float>(x) : 1.0f;
}

// A share in percent: v × 100 in single precision, as the effects' texts show it. Outside 0..1
// it goes on in proportion.
constexpr float percentOf(float normalised) {
    return normalised * 100.0f;
}
// The share × 0.01 rounded to single precision, within 0..1. Not exactly the inverse of
// percentOf for every float: the closest normalised value to what the percentage says.
constexpr float percentShare(float percent) {
    return withinUnit(static_cast<double>(percent) * 0.01);
}

// A stepped scale: the whole part of scaled(v), kept within lowest..highest (NaN: lowest).
constexpr float wholeStep(double scaled, std::int32_t lowest, std::int32_t highest) {
    return static_cast<float>(truncateClamped(scaled, lowest, highest));
}

// The inverse of a stepped scale for the step nearest `units`: exactly 0 and 1 at the ends,
// else the normalised value whose scaled value lies a quarter into the step (unscaled maps a
// scaled value back), so that both its whole part and its rounding give the step whatever the
// float error: an effect truncates, a panel's caption may round.
template <class Unscaled>
float stepValue(float units, std::int32_t lowest, std::int32_t highest, Unscaled unscaled) {
    const double step = std::nearbyint(static_cast<double>(units));
    if (!(step > lowest)) return 0.0f;
    if (step >= highest) return 1.0f;
    return withinUnit(unscaled(step + 0.25));
}

} // namespace zu::scales
