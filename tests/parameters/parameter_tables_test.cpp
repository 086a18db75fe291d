// Each effect's parameter table: symbols, exact ends, defaults, steps and choices, and the
// conversions back from units giving what the VST 2 edition shows.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <regex>
#include <set>
#include <span>
#include <string>

#include "lofi_vst2.h"
#include "overdrive_vst2.h"
#include "tarvel2_vst2.h"
#include "tremolo_vst2.h"

namespace {

// One effect under test: its display name, its parameter table, a factory for its VST 2 plugin,
// and whether that plugin shows parameter texts.
struct Effect {
    const char* name;
    std::span<const zu::Parameter> table;
    // Each call builds a new plugin, so each test starts from an unused instance.
    std::function<std::unique_ptr<AudioEffect>()> create;
    bool hasTexts; // whether the VST 2 edition shows values
};

// Builds an Effect from Core::kParameters, with a factory that wraps Core in zu::vst2::Plugin,
// constructed with a null argument.
template <class Core> Effect effect(const char* name, bool hasTexts) {
    return {name, Core::kParameters,
            [] { return std::make_unique<zu::vst2::Plugin<Core>>(nullptr); }, hasTexts};
}

// Tarvel2 is marked as having no texts, so the round-trip test compares units for it and the
// choices test skips it.
const Effect kEffects[] = {
    effect<Tremolo>("ZuTremolo", true),
    effect<Overdrive>("ZuOverdrive", true),
    effect<LoFi>("ZuLoFi", true),
    effect<Tarvel2>("ZuTarvel2", false),
};

// Sets the normalised value and then reads its display, so each call changes the plugin's state.
// The buffer starts zero-filled.
std::string displayOf(AudioEffect& plugin, VstInt32 index, float value) {
    char text[64] = {};
    plugin.setParameter(index, value);
    plugin.getParameterDisplay(index, text);
    return text;
}

// Removes trailing spaces only: "Sine   " gives "Sine", and an empty or all-space string gives "".
std::string trimmed(const std::string& s) {
    const auto end = s.find_last_not_of(' ');
    return end == std::string::npos ? "" : s.substr(0, end + 1);
}

TEST(ParameterTables, SymbolsAreIdentifiersAndUniqueWithinAnEffect) {
    // regex_match must match the whole symbol, so a symbol such as "2x" or "rate-hz" fails.
    const std::regex identifier("[_a-zA-Z][_a-zA-Z0-9]*");
    for (const Effect& e : kEffects) {
        std::set<std::string> seen;
        for (const zu::Parameter& p : e.table) {
            EXPECT_TRUE(std::regex_match(p.symbol, identifier)) << e.name << " " << p.symbol;
            // insert reports false in .second when the symbol is already in the set.
            EXPECT_TRUE(seen.insert(p.symbol).second) << e.name << " repeats " << p.symbol;
            EXPECT_NE(std::string(p.name), "") << e.name << " " << p.symbol;
        }
    }
}

TEST(ParameterTables, NormalisedEndsGiveExactlyTheRangeEnds) {
    for (const Effect& e : kEffects)
        for (const zu::Parameter& p : e.table) {
            EXPECT_LT(p.minimum, p.maximum) << e.name << " " << p.symbol;
            // The ends must be exact, not merely close, in both directions.
            EXPECT_EQ(p.toUnits(0.0f), p.minimum) << e.name << " " << p.symbol;
            EXPECT_EQ(p.toUnits(1.0f), p.maximum) << e.name << " " << p.symbol;
            EXPECT_EQ(p.toNormalised(p.minimum), 0.0f) << e.name << " " << p.symbol;
            EXPECT_EQ(p.toUnits(p.toNormalised(p.maximum)), p.maximum) << e.name << " " << p.symbol;
        }
}

// The table's defaults are the values of program 0, which every program starts from.
TEST(ParameterTables, DefaultsAreTheValuesOfTheInitialPrograms) {
    for (const Effect& e : kEffects) {
        const auto plugin = e.create();
        // Program 0 and program 15 must both read exactly the table defaults.
        for (VstInt32 program : {0, 15}) {
            plugin->setProgram(program);
            for (VstInt32 i = 0; i < static_cast<VstInt32>(e.table.size()); ++i)
                EXPECT_EQ(plugin->getParameter(i), e.table[i].defaultValue)
                    << e.name << " " << e.table[i].symbol << " in program " << program;
        }
    }
}

// Every step converts to normalised and back to itself; a choice parameter names every step.
TEST(ParameterTables, EveryStepComesBackFromItsNormalisedValue) {
    for (const Effect& e : kEffects)
        for (const zu::Parameter& p : e.table) {
            if (!p.stepped()) {
                EXPECT_TRUE(p.choices.empty()) << e.name << " " << p.symbol;
                continue;
            }
            // A stepped parameter takes every integer from minimum to maximum, so a range of 0 to
            // 6 needs 7 steps.
            EXPECT_EQ(static_cast<float>(p.steps), p.maximum - p.minimum + 1.0f)
                << e.name << " " << p.symbol;
            // A stepped parameter has either no names at all or exactly one name per step.
            EXPECT_TRUE(p.choices.empty() || p.choices.size() == static_cast<std::size_t>(p.steps))
                << e.name << " " << p.symbol;
            for (std::int32_t k = 0; k < p.steps; ++k) {
                const float units = p.minimum + static_cast<float>(k);
                const float normalised = p.toNormalised(units);
                EXPECT_GE(normalised, 0.0f);
                EXPECT_LE(normalised, 1.0f);
                // Each integer in the range must convert to a normalised value within [0, 1] and
                // come back as exactly the same integer.
                EXPECT_EQ(p.toUnits(normalised), units) << e.name << " " << p.symbol;
            }
        }
}

// Back from units, a value shows the same text as the value it came from (and for the
// parameters without texts, gives the same units): what the VST 2 edition would have.
TEST(ParameterTables, UnitsGoBackToTheValueTheVst2EditionShows) {
    for (const Effect& e : kEffects) {
        const auto plugin = e.create();
        for (VstInt32 i = 0; i < static_cast<VstInt32>(e.table.size()); ++i) {
            const zu::Parameter& p = e.table[i];
            // Steps 0 to 999 give evenly spaced values 0, 1/999, …, 1 (step 999 gives exactly 1).
            // Step 1000 checks the default.
            for (int step = 0; step <= 1000; ++step) {
                const float value = step == 1000 ? p.defaultValue : static_cast<float>(step) / 999;
                const float units = p.toUnits(value);
                const float back = p.toNormalised(units);
                // With texts, the round trip may drift in the float value as long as the VST 2
                // plugin shows the same text for both values.
                if (e.hasTexts) {
                    ASSERT_EQ(displayOf(*plugin, i, back), displayOf(*plugin, i, value))
                        << e.name << " " << p.symbol << " at " << value;
                } else {
                    // The tolerance is relative, 1e-6 of the units. When the units are 0 the
                    // tolerance is 0, so the round trip must then be exact.
                    ASSERT_NEAR(p.toUnits(back), units, 1e-6 * std::fabs(units))
                        << e.name << " " << p.symbol << " at " << value;
                }
            }
        }
    }
}

TEST(ParameterTables, TheDefaultsUnitsGiveTheDefaultsUnitsBack) {
    for (const Effect& e : kEffects)
        for (const zu::Parameter& p : e.table) {
            const float units = p.toUnits(p.defaultValue);
            // The default's units must survive a round trip through normalised exactly.
            EXPECT_EQ(p.toUnits(p.toNormalised(units)), units) << e.name << " " << p.symbol;
        }
}

// A choice's VST 2 text is its name in the table.
TEST(ParameterTables, ChoicesAreTheVst2Texts) {
    for (const Effect& e : kEffects) {
        if (!e.hasTexts) continue;
        const auto plugin = e.create();
        for (VstInt32 i = 0; i < static_cast<VstInt32>(e.table.size()); ++i) {
            const zu::Parameter& p = e.table[i];
            for (std::size_t k = 0; k < p.choices.size(); ++k)
                EXPECT_EQ(trimmed(displayOf(*plugin, i, p.toNormalised(static_cast<float>(k)))),
                          p.choices[k])
                    << e.name << " " << p.symbol;
        }
    }
}

TEST(ParameterTables, HostileValuesStayInRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const Effect& e : kEffects)
        for (const zu::Parameter& p : e.table) {
            // NaN, both infinities and values a million past either end must all map into [0, 1].
            // A NaN result fails, because both comparisons with NaN are false.
            for (const float units : {nan, inf, -inf, p.minimum - 1e6f, p.maximum + 1e6f}) {
                const float normalised = p.toNormalised(units);
                EXPECT_TRUE(normalised >= 0.0f && normalised <= 1.0f)
                    << e.name << " " << p.symbol << " from " << units;
            }
            // The check from normalised back to units covers only stepped parameters.
            if (!p.stepped()) continue;
            for (const float normalised : {nan, inf, -inf, -2.0f, 3.0f}) {
                const float units = p.toUnits(normalised);
                EXPECT_TRUE(units >= p.minimum && units <= p.maximum)
                    << e.name << " " << p.symbol << " from " << normalised;
            }
        }
}

} // namespace
