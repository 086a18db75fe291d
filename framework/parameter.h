// One parameter of an effect, described once for every format and tool: its stable symbol, its
// name and unit, its range in units, the conversions between units and the normalised value
// (0..1) the effect keeps, its default and, for a stepped one, its steps or choices.
#pragma once

#include <cstdint>
#include <span>

namespace zu {

enum class Unit : std::int32_t {
    none,
    hertz,
    percent,
    gain,   // a factor on the level (1: unchanged)
    frames, // sample frames
    bits,
};

// The unit's short written form: "Hz", "%", "×"... ("" for none). UTF-8.
constexpr const char* unitSymbol(Unit unit) {
    switch (unit) {
    case Unit::hertz:
        return "Hz";
    case Unit::percent:
        return "%";
    case Unit::gain:
        return "\xC3\x97";
    case Unit::frames:
        return "frames";
    case Unit::bits:
        return "bits";
    case Unit::none:
        break;
    }
    return "";
}

struct Parameter {
    const char* symbol; // [_a-zA-Z][_a-zA-Z0-9]*; never changes once released
    const char* name;
    Unit unit;
    float minimum;      // in units: what toUnits gives for 0
    float maximum;      // in units: what toUnits gives for 1
    float defaultValue; // normalised: the default program's value
    // Pure, any thread. toUnits takes any float (NaN and values outside 0..1 included) and gives
    // a value within minimum..maximum; toNormalised takes any float and gives a value within
    // 0..1 that toUnits maps back to the nearest value the parameter can take.
    float (*toUnits)(float normalised);
    float (*toNormalised)(float units);
    // How many values a stepped parameter takes: the whole numbers minimum..maximum. 0 for a
    // continuous one.
    std::int32_t steps = 0;
    // A choice parameter's values 0, 1, ... by name (then steps is their number); empty otherwise.
    std::span<const char* const> choices = {};

    constexpr bool stepped() const { return steps > 0; }
};

} // namespace zu
