/*
 * Finds what a plug-in's display texts mean by sweeping one parameter over a fixed grid of
 * normalised values with Sweep, which writes the saved value back when it goes out of scope.
 * probeRange sorts the texts into numbers, choices or none. resolveValue handles the normalised
 * prefix itself, hands our own effects to resolveInUnits, which converts through the parameter
 * table, and otherwise matches choice texts, texts that are not numbers, or numbers, which
 * closestNumber narrows by halving. displayWithLabel and the name helpers fall back to the table
 * when the plug-in gives empty text.
 */
#include "parameter_values.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "decibels.h"
#include "host_error.h"
#include "own_effect.h"

namespace zu::host {

namespace {

// 512 equal steps give 513 points from 0 to 1; with the six near the ends there are 519, each
// costing a setParameter and a display read per sweep.
constexpr int kGridSteps = 512;

// The grid, with points closer to either end, where scales such as decibels reach far.
const std::vector<float>& samplePoints() {
    // Built once, on first use; a function-local static is initialised thread-safely.
    static const std::vector<float> points = [] {
        std::vector<float> p = {1e-6f, 1e-4f, 1e-3f, 1 - 1e-3f, 1 - 1e-4f, 1 - 1e-6f};
        for (int step = 0; step <= kGridSteps; ++step)
            p.push_back(static_cast<float>(step) / kGridSteps);
        std::sort(p.begin(), p.end());
        return p;
    }();
    return points;
}

std::string trim(const std::string& s) {
    // Only spaces and tabs are cut, so "  6 Hz\t" becomes "6 Hz" but a newline stays.
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// Lower case without blanks, for comparing what a user typed with a display.
std::string folded(const std::string& s) {
    std::string out;
    for (const unsigned char c : s)
        if (!std::isspace(c)) out += static_cast<char>(std::tolower(c));
    return out;
}

struct Number {
    double value;
    std::string unit;
};

// "6.00 Hz" → 6 and "Hz"; none when the text does not start with a finite number.
std::optional<Number> numberIn(const std::string& text) {
    const std::string t = trim(text);
    if (t.empty()) return std::nullopt;
    char* end = nullptr;
    // strtod also reads "inf" and "nan", which the finiteness check turns away; the trimmed rest
    // is the unit, so "-6.0dB" gives -6 and "dB".
    const double value = std::strtod(t.c_str(), &end);
    if (end == t.c_str() || !std::isfinite(value)) return std::nullopt;
    return Number{value, trim(end)};
}

// The parameter swept over the grid; restores its value when done.
class Sweep {
public:
    // The value is read once here and written back by the destructor, also when an exception
    // unwinds through the sweep.
    Sweep(PluginInstance& plugin, VstInt32 parameter)
        : instance(plugin), index(parameter), saved(plugin.getParameter(parameter)) {}
    ~Sweep() { instance.setParameter(index, saved); }
    Sweep(const Sweep&) = delete;
    Sweep& operator=(const Sweep&) = delete;

    std::string at(float value) {
        instance.setParameter(index, value);
        return trim(instance.parameterDisplay(index));
    }

    // The middle of the values around `start` that show the same text as `start`.
    float middleOfText(float start) {
        const std::string text = at(start);
        const auto edge = [&](float direction) {
            float inside = start;
            float outside = start;
            // The clamp keeps the walk inside 0..1; when a step no longer moves, the walk has
            // reached an end that still shows the text, and that end is the edge.
            while (true) { // out by grid steps, then halve
                const float next = std::clamp(outside + direction / kGridSteps, 0.0f, 1.0f);
                if (next == outside) return outside;
                outside = next;
                if (at(outside) != text) break;
                inside = outside;
            }
            // 24 halvings shrink one grid step of 1/512 to 2^-33, finer than a float can resolve
            // near most values.
            for (int i = 0; i < 24; ++i) {
                const float middle = (inside + outside) / 2;
                (at(middle) == text ? inside : outside) = middle;
            }
            return inside;
        };
        const float middle = (edge(-1.0f) + edge(1.0f)) / 2;
        // If the midpoint of the two edges shows another text, start is kept instead.
        return at(middle) == text ? middle : start;
    }

    PluginInstance& instance;
    VstInt32 index;

private:
    float saved;
};

std::string label(PluginInstance& instance, VstInt32 index) {
    return trim(instance.parameterLabel(index));
}

// A display with no unit is left as it is: "SINE" with an empty unit stays "SINE".
std::string joined(const std::string& display, const std::string& unit) {
    return unit.empty() ? display : display + " " + unit;
}

// A display with the label as its unit when the display is a bare number: "6.00 Hz", "SINE".
std::string shown(const std::string& display, const std::string& label) {
    // "6.00" with label "Hz" gives "6.00 Hz"; "6.00 Hz" already carries a unit and stays
    // unchanged.
    const auto n = numberIn(display);
    return n && n->unit.empty() ? joined(display, label) : display;
}

std::string choiceList(const ParameterRange& range) {
    std::string list;
    for (const auto& choice : range.choices)
        list += (list.empty() ? "" : ", ") + choice.text;
    return list;
}

// Whether the plug-in shows a parameter of ours in decibels (its label says "dB") where its
// table holds a gain factor: then values are written in decibels, as shown.
bool shownInDecibels(PluginInstance& instance, VstInt32 index, const Parameter& parameter) {
    return parameter.unit == Unit::gain && label(instance, index) == "dB";
}

// The range of a parameter of ours that shows no texts, in its table's units.
ParameterRange tableRange(const Parameter& p) {
    // Choice k maps to the normalised value of minimum plus k, so a table from 0 with three
    // choices maps them to toNormalised(0), (1) and (2).
    ParameterRange range;
    if (!p.choices.empty()) {
        range.kind = ParameterRange::Kind::choices;
        for (std::size_t k = 0; k < p.choices.size(); ++k)
            range.choices.push_back(
                {p.choices[k], p.toNormalised(p.minimum + static_cast<float>(k))});
        return range;
    }
    range.kind = ParameterRange::Kind::numbers;
    range.lowest = numberText(p.minimum);
    range.highest = numberText(p.maximum);
    range.unit = unitSymbol(p.unit);
    return range;
}

std::string normalisedAlternative() {
    const std::string prefix = kNormalisedPrefix;
    return " (or a normalised value from " + prefix + "0 to " + prefix + "1)";
}

// A value of a parameter of ours, in its table's units (decibels where the plug-in shows a
// gain in decibels) or by its choice's name; the ends of the range land exactly on 0 and 1.
// `range` is what the messages name, as the plug-in shows it.
ResolvedValue resolveInUnits(PluginInstance& instance, VstInt32 index, const Parameter& p,
                             const ParameterRange& range, const std::string& wanted) {
    const std::string name = parameterCalled(instance, index);
    const bool decibels = shownInDecibels(instance, index, p);
    // The display is read while the sweep still holds the new value, so it shows the chosen value,
    // not the one restored afterwards.
    const auto resolved = [&](float units) {
        const float value = p.toNormalised(units);
        Sweep sweep(instance, index);
        sweep.at(value);
        return ResolvedValue{value, displayWithLabel(instance, index), true};
    };
    if (!p.choices.empty()) {
        for (std::size_t k = 0; k < p.choices.size(); ++k)
            if (folded(p.choices[k]) == folded(wanted))
                return resolved(p.minimum + static_cast<float>(k));
        throw HostError(name + " is one of " + range.describe() + normalisedAlternative() +
                        ", not '" + wanted + "'");
    }
    const std::string takes =
        name + " takes a value from " + range.describe() + normalisedAlternative();
    // strtod reads "-inf" as infinity, which numberIn rejects, so silence is matched here by its
    // text, and only when the gain table starts at 0.
    if (decibels && p.minimum == 0.0f && (folded(wanted) == "-inf" || folded(wanted) == "-infdb"))
        return resolved(p.minimum);
    const auto n = numberIn(wanted);
    if (!n) throw HostError(takes + ", not '" + wanted + "'");
    const std::string unit = folded(n->unit);
    const std::string own = decibels ? "dB" : unitSymbol(p.unit);
    // The unit may be absent, the table's symbol (or "dB"), the probed unit, the plug-in's label,
    // or "x" for a gain not shown in decibels; comparison ignores case and blanks, so "1.4 X"
    // fits.
    const bool unitFits = unit.empty() || unit == folded(own) || unit == folded(range.unit) ||
                          unit == folded(label(instance, index)) ||
                          (p.unit == Unit::gain && !decibels && unit == "x");
    if (!unitFits) {
        const std::string shownUnit = range.unit.empty() ? own : range.unit;
        throw HostError(name + " is in " + (shownUnit.empty() ? "no unit" : shownUnit) + ", not '" +
                        n->unit + "'");
    }
    // Decibels become a gain factor before the range check, so the factor, not the dB number, is
    // compared with the table's minimum and maximum.
    const auto units = static_cast<float>(decibels ? decibelsToGain(n->value) : n->value);
    if (!(units >= p.minimum && units <= p.maximum))
        throw HostError(takes + "; '" + wanted + "' is outside");
    return resolved(units);
}

// Each call to offset updates best and chosen, so halving can only improve the choice. Grid points
// whose text is no number leave an empty offset, and no pair is searched across them.
float closestNumber(Sweep& sweep, double wanted) {
    // The sample point whose number is closest; then, between each two neighbouring points whose
    // numbers lie on either side of the wanted one, halving towards it.
    float chosen = 0.0f;
    double best = HUGE_VAL;
    const auto offset = [&](float value) -> std::optional<double> {
        const auto n = numberIn(sweep.at(value));
        if (!n) return std::nullopt;
        if (std::abs(n->value - wanted) < best) {
            best = std::abs(n->value - wanted);
            chosen = value;
        }
        return n->value - wanted;
    };
    const std::vector<float>& points = samplePoints();
    std::vector<std::optional<double>> offsets;
    for (const float point : points)
        offsets.push_back(offset(point));
    // Both loops stop once a text shows exactly the wanted number.
    for (std::size_t i = 0; i + 1 < points.size() && best > 0; ++i) {
        // A change of sign between neighbours means the wanted number lies between them: texts 5.9
        // and 6.1 with 6 wanted give offsets -0.1 and +0.1.
        if (!offsets[i] || !offsets[i + 1] || (*offsets[i] > 0) == (*offsets[i + 1] > 0)) continue;
        float low = points[i], high = points[i + 1];
        const bool lowIsAbove = *offsets[i] > 0;
        for (int step = 0; step < 24 && best > 0; ++step) {
            const float middle = (low + high) / 2;
            const auto d = offset(middle);
            if (!d) break;
            ((*d > 0) == lowIsAbove ? low : high) = middle;
        }
    }
    // The result is moved to the middle of the span showing the chosen text, away from where the
    // text changes.
    return sweep.middleOfText(chosen);
}

} // namespace

std::string ParameterRange::describe() const {
    switch (kind) {
    case Kind::numbers:
        return joined(lowest + " to " + highest, unit);
    case Kind::choices:
        return choiceList(*this);
    // noTexts leaves the switch and gets the fixed text below.
    case Kind::noTexts:
        break;
    }
    return "0 to 1 (no value texts)";
}

ParameterRange probeRange(PluginInstance& instance, VstInt32 index) {
    Sweep sweep(instance, index);
    ParameterRange range;
    int numbers = 0, texts = 0;
    double lowest = HUGE_VAL, highest = -HUGE_VAL;
    for (const float value : samplePoints()) {
        const std::string text = sweep.at(value);
        if (text.empty()) continue;
        ++texts;
        // Runs of equal texts collapse into one choice, held at the first value that shows it; a
        // text that comes back after another text becomes a second choice.
        if (range.choices.empty() || range.choices.back().text != text)
            range.choices.push_back({text, value});
        if (const auto n = numberIn(text)) {
            ++numbers;
            // The first numeric text's unit stands for the whole range.
            if (range.unit.empty()) range.unit = n->unit;
            // The unit's length is cut from the end of the text, so "20.00 Hz" keeps "20.00"; the
            // smallest keeps its first text, the largest (through >=) its last.
            if (n->value < lowest)
                lowest = n->value,
                range.lowest = trim(text.substr(0, text.size() - n->unit.size()));
            if (n->value >= highest)
                highest = n->value,
                range.highest = trim(text.substr(0, text.size() - n->unit.size()));
        }
    }
    // No text at any grid point: our own effect answers with its table's range, any other plug-in
    // leaves kind at noTexts.
    if (texts == 0) {
        range.choices.clear();
        if (const catalog::Effect* own = ownEffect(instance))
            return tableRange(own->parameters[static_cast<std::size_t>(index)]);
        return range;
    }
    // More than half numeric counts as numbers: 518 numbers and one "-Inf" among 519 texts give
    // numbers, and resolveValue later matches "-Inf" by its text.
    if (numbers * 2 > texts) {
        range.kind = ParameterRange::Kind::numbers;
        if (range.unit.empty()) range.unit = label(instance, index);
        range.choices.clear();
        return range;
    }
    range.kind = ParameterRange::Kind::choices;
    // Each choice moves from the first value showing it to the middle of its span.
    for (auto& choice : range.choices)
        choice.value = sweep.middleOfText(choice.value);
    return range;
}

ResolvedValue resolveValue(PluginInstance& instance, VstInt32 index, const std::string& text) {
    const std::string name = parameterCalled(instance, index);
    const std::string wanted = trim(text);
    const std::string prefix = kNormalisedPrefix;
    // The prefix is compared without case, so "NORM:0.25" counts; what follows must be a number
    // from 0 to 1 with no unit.
    if (folded(wanted.substr(0, prefix.size())) == prefix) {
        const auto n = numberIn(wanted.substr(prefix.size()));
        if (!n || !n->unit.empty() || n->value < 0 || n->value > 1)
            throw HostError(name + ": a normalised value is a number from " + prefix + "0 to " +
                            prefix + "1, not '" + wanted + "'");
        Sweep sweep(instance, index);
        const auto value = static_cast<float>(n->value);
        sweep.at(value);
        return {value, displayWithLabel(instance, index), false};
    }
    // The range is probed before the table is looked up, so messages name the range as the plug-in
    // shows it.
    const ParameterRange range = probeRange(instance, index);
    if (const catalog::Effect* own = ownEffect(instance))
        return resolveInUnits(instance, index, own->parameters[static_cast<std::size_t>(index)],
                              range, wanted);
    if (range.kind == ParameterRange::Kind::noTexts)
        throw HostError(name + " has no value texts (the plug-in gives none): give a " +
                        "normalised value from " + prefix + "0 to " + prefix + "1, not '" + wanted +
                        "'");
    Sweep sweep(instance, index);
    const auto resolved = [&](float value) {
        return ResolvedValue{value, shown(sweep.at(value), label(instance, index)), true};
    };
    if (range.kind == ParameterRange::Kind::choices) {
        for (const auto& choice : range.choices)
            if (folded(choice.text) == folded(wanted)) return resolved(choice.value);
        throw HostError(name + " is one of " + choiceList(range) + " (or a normalised value from " +
                        prefix + "0 to " + prefix + "1), not '" + wanted + "'");
    }
    // Every grid point is tried for a shown text that is no number, such as "-Inf" at 0, before
    // the wanted text is read as a number.
    for (const float value : samplePoints()) // a text that is no number, such as "-Inf"
        if (const std::string shownText = sweep.at(value);
            !numberIn(shownText) && folded(shownText) == folded(wanted))
            return resolved(value);
    const auto n = numberIn(wanted);
    const std::string takes = name + " takes a value from " + range.describe() +
                              " (or a normalised value from " + prefix + "0 to " + prefix + "1)";
    if (!n) throw HostError(takes + ", not '" + wanted + "'");
    // A bare number is taken in the range's unit; a unit given must equal the probed unit or the
    // label, ignoring case and blanks.
    if (!n->unit.empty() && folded(n->unit) != folded(range.unit) &&
        folded(n->unit) != folded(label(instance, index)))
        throw HostError(name + " is in " + (range.unit.empty() ? "no unit" : range.unit) +
                        ", not '" + n->unit + "'");
    const double low = numberIn(range.lowest)->value, high = numberIn(range.highest)->value;
    // Half the last displayed digit of slack at either end.
    const auto slack = [](const std::string& shown) {
        const auto point = shown.find('.');
        const int decimals =
            point == std::string::npos ? 0 : static_cast<int>(shown.size() - point - 1);
        return 0.5 * std::pow(10.0, -decimals);
    };
    if (n->value < low - slack(range.lowest) || n->value > high + slack(range.highest))
        throw HostError(takes + "; '" + wanted + "' is outside");
    // A number that an end of the range shows is that very end.
    for (const float end : {0.0f, 1.0f})
        if (const auto shownAtEnd = numberIn(sweep.at(end));
            shownAtEnd && shownAtEnd->value == n->value)
            return resolved(end);
    return resolved(closestNumber(sweep, n->value));
}

std::string displayWithLabel(PluginInstance& instance, VstInt32 index) {
    const std::string display = trim(instance.parameterDisplay(index));
    // Only an empty display of our own effect is replaced, by the current value converted to units
    // and written by unitsText.
    if (display.empty())
        if (const catalog::Effect* own = ownEffect(instance)) {
            const Parameter& p = own->parameters[static_cast<std::size_t>(index)];
            return unitsText(p, p.toUnits(instance.getParameter(index)));
        }
    return shown(display, label(instance, index));
}

std::string trimmedName(PluginInstance& instance, VstInt32 index) {
    const std::string name = trim(instance.parameterName(index));
    if (name.empty())
        if (const catalog::Effect* own = ownEffect(instance))
            return own->parameters[static_cast<std::size_t>(index)].name;
    return name;
}

std::string parameterCalled(PluginInstance& instance, VstInt32 index) {
    const std::string name = trimmedName(instance, index);
    // Quoted when named; an empty name, also after the table fallback, becomes the index.
    return name.empty() ? "parameter " + std::to_string(index) : "'" + name + "'";
}

} // namespace zu::host
