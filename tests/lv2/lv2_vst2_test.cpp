// The LV2 edition renders bit for bit what the VST 2 edition renders, for a table of settings,
// at block sizes 1, 64 and 512, and with every preset of every bundle.
#include <gtest/gtest.h>

#include "editions.h"

namespace zu::testing {
namespace {

using TremoloTable = tremolo::Parameters;
using OverdriveTable = overdrive::Parameters;
using LoFiTable = lofi::Parameters;
using Tarvel2Table = tarvel::Parameters;

// One row of the settings table. An empty settings list leaves every parameter at its default.
// Rows that give no rate run at 44100 Hz.
struct SettingsCase {
    const lv2::PluginDescription* plugin;
    const char* name;
    std::vector<Setting> settings; // in units
    float sampleRate = 44100.0f;
};

// Lets gtest print a row in failure messages: the plugin's name, the case name and the rate, so a
// failing row ends as "crunch at 44100 Hz".
std::ostream& operator<<(std::ostream& os, const SettingsCase& c) {
    return os << c.plugin->name << " " << c.name << " at " << c.sampleRate << " Hz";
}

// Each of the four plugins has a "defaults" row with no settings, followed by rows that set some
// values. Rows with a value after the settings run at 48000 or 96000 Hz instead of 44100.
const SettingsCase kCases[] = {
    {&lv2::kTremolo, "defaults", {}},
    {&lv2::kTremolo,
     "fast square inverse",
     {{TremoloTable::kFrequency, 12.8f},
      {TremoloTable::kDepth, 100.0f},
      {TremoloTable::kWaveform, 2.0f},
      {TremoloTable::kStereo, 1.0f}}},
    {&lv2::kTremolo,
     "slow exp down",
     {{TremoloTable::kFrequency, 0.21f},
      {TremoloTable::kDepth, 30.0f},
      {TremoloTable::kWaveform, 6.0f}},
     48000.0f},
    {&lv2::kOverdrive, "defaults", {}},
    {&lv2::kOverdrive,
     "crunch",
     {{OverdriveTable::kDrive, 48.0f},
      {OverdriveTable::kDepth, 50.0f},
      {OverdriveTable::kVolume, 0.6f}}},
    {&lv2::kOverdrive,
     "silent",
     {{OverdriveTable::kDrive, 99.0f}, {OverdriveTable::kVolume, 0.0f}},
     96000.0f},
    {&lv2::kLoFi, "defaults", {}},
    {&lv2::kLoFi, "crushed held", {{LoFiTable::kBit, 4.0f}, {LoFiTable::kRate, 2095.0f}}},
    {&lv2::kLoFi,
     "smoothed",
     {{LoFiTable::kBit, 9.0f}, {LoFiTable::kRate, 4090.0f}, {LoFiTable::kInterpolate, 1.0f}},
     48000.0f},
    {&lv2::kTarvel2, "defaults", {}},
    {&lv2::kTarvel2,
     "folded triangle",
     {{Tarvel2Table::kWaveform, 1.0f},
      {Tarvel2Table::kWaveformDistortion, 80.0f},
      {Tarvel2Table::kMix, 90.0f}}},
    {&lv2::kTarvel2,
     "octave saw",
     {{Tarvel2Table::kWaveform, 4.0f},
      {Tarvel2Table::kTranspose, 2.0f},
      {Tarvel2Table::kThreshold, 50.0f},
      {Tarvel2Table::kMix, 80.0f},
      {Tarvel2Table::kOutputVolume, 1.4f}}},
    {&lv2::kTarvel2,
     "exp down quiet",
     {{Tarvel2Table::kWaveform, 6.0f},
      {Tarvel2Table::kThreshold, 300.0f},
      {Tarvel2Table::kMix, 50.0f},
      {Tarvel2Table::kOutputVolume, 0.4f}},
     48000.0f},
};

// The test parameter pairs one row of kCases with a block size.
class LV2AgainstVst2 : public ::testing::TestWithParam<std::tuple<SettingsCase, std::size_t>> {};

TEST_P(LV2AgainstVst2, RendersTheSameBits) {
    const auto& [c, blockSize] = GetParam();
    // The same 5000-frame stereo signal feeds both the LV2 run and vst2Output, so any difference
    // comes from the editions alone.
    const host::StereoSignal in = testSignal(5000);
    Lv2Plugin lv2(lv2::pluginUri(c.plugin->name), c.sampleRate);
    // The settings are applied before any audio runs, so the first block already sees them, as the
    // VST 2 side does through the same settings list.
    applySettings(*c.plugin, lv2, c.settings);
    host::StereoSignal out(in.frames());
    // The block size sets how many frames each run call takes. At size 1, all 5000 frames go one
    // per call, which tests state carried across every call boundary.
    lv2.runInBlocks(in, out, blockSize);
    // The VST 2 render gets the same settings, input, block size and rate, and the check is bit
    // for bit, not within a tolerance.
    EXPECT_TRUE(sameSignal(out, vst2Output(*c.plugin, c.settings, in, blockSize, c.sampleRate)));
}

// Thirteen rows times three block sizes gives 39 tests.
INSTANTIATE_TEST_SUITE_P(Settings, LV2AgainstVst2,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(1, 64, 512)));

// Each preset's values, as a host restores them, give what the VST 2 edition gives with the
// same values set; the default preset gives the VST 2 edition's default program.
TEST(LV2Presets, EveryPresetLoadsAndSoundsAsTheVst2EditionWithItsValues) {
    const host::StereoSignal in = testSignal(3000);
    for (const lv2::PluginDescription* plugin : lv2::kPlugins) {
        // The world's preset list for the plugin's URI. It contains the default preset and any
        // others.
        const auto presets =
            Lv2World::get().presets(Lv2World::get().plugin(lv2::pluginUri(plugin->name)));
        // Each plugin must ship at least two presets, the default one and at least one more.
        EXPECT_GE(presets.size(), 2u) << plugin->name;
        for (const std::string& preset : presets) {
            SCOPED_TRACE(preset);
            // Each preset gets a fresh instance so no state from an earlier preset leaks in.
            // Neither this constructor nor vst2Output below is given a rate, so both use their own
            // default.
            Lv2Plugin lv2(lv2::pluginUri(plugin->name));
            lv2.loadPreset(preset);
            std::vector<Setting> settings;
            // Every control is read back after loading. Only values that differ from the
            // parameter's default units become settings, indexed by table position, for the VST 2
            // render.
            for (std::uint32_t i = 0; i < plugin->parameters.size(); ++i) {
                const auto& p = plugin->parameters[i];
                const float value = lv2.control(std::string(p.symbol));
                // A preset may not put a control outside the parameter's range.
                ASSERT_GE(value, p.minimum);
                ASSERT_LE(value, p.maximum);
                // The comparison is exact, so a preset value a hair off the default still counts
                // as a setting.
                if (value != lv2::defaultUnits(p)) settings.push_back({i, value});
            }
            // The default preset must leave every control at exactly its default.
            if (preset == lv2::presetUri(plugin->name, "default")) {
                EXPECT_TRUE(settings.empty());
            }
            host::StereoSignal out(in.frames());
            lv2.runInBlocks(in, out, 64);
            EXPECT_TRUE(sameSignal(out, vst2Output(*plugin, settings, in, 64)));
        }
    }
}

} // namespace
} // namespace zu::testing
