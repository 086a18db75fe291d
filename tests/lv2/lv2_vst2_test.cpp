// The LV2 edition renders bit for bit what the VST 2 edition renders, for a table of settings,
// at block sizes 1, 64 and 512, and with every preset of every bundle.
#include <gtest/gtest.h>

#include "editions.h"

namespace zu::testing {
namespace {

struct SettingsCase {
    const lv2::PluginDescription* plugin;
    const char* name;
    std::vector<std::pair<std::uint32_t, float>> normalised;
    float sampleRate = 44100.0f;
};

std::ostream& operator<<(std::ostream& os, const SettingsCase& c) {
    return os << c.plugin->name << " " << c.name << " at " << c.sampleRate << " Hz";
}

const SettingsCase kCases[] = {
    {&lv2::kTremolo, "defaults", {}},
    {&lv2::kTremolo, "fast square inverse", {{0, 0.8f}, {1, 1.0f}, {2, 0.35f}, {3, 1.0f}}},
    {&lv2::kTremolo, "slow exp down", {{0, 0.1f}, {1, 0.3f}, {2, 0.95f}}, 48000.0f},
    {&lv2::kOverdrive, "defaults", {}},
    {&lv2::kOverdrive, "crunch", {{0, 0.7f}, {1, 0.5f}, {2, 0.6f}}},
    {&lv2::kOverdrive, "silent", {{0, 1.0f}, {2, 0.0f}}, 96000.0f},
    {&lv2::kLoFi, "defaults", {}},
    {&lv2::kLoFi, "crushed held", {{0, 0.15f}, {1, 0.05f}}},
    {&lv2::kLoFi, "smoothed", {{0, 0.5f}, {1, 0.1f}, {2, 1.0f}}, 48000.0f},
    {&lv2::kTarvel2, "defaults", {}},
    {&lv2::kTarvel2, "folded triangle", {{0, 0.1f}, {1, 0.8f}, {4, 0.9f}}},
    {&lv2::kTarvel2, "octave saw", {{0, 0.4f}, {2, 0.02f}, {3, 0.05f}, {4, 0.8f}, {5, 0.7f}}},
    {&lv2::kTarvel2, "exp down quiet", {{0, 0.6f}, {3, 0.3f}, {4, 0.5f}, {5, 0.2f}}, 48000.0f},
};

class LV2AgainstVst2 : public ::testing::TestWithParam<std::tuple<SettingsCase, std::size_t>> {};

TEST_P(LV2AgainstVst2, RendersTheSameBits) {
    const auto& [c, blockSize] = GetParam();
    const host::StereoSignal in = testSignal(5000);
    Lv2Plugin lv2(lv2::pluginUri(c.plugin->name), c.sampleRate);
    const std::vector<Setting> settings = inUnits(*c.plugin, c.normalised);
    applySettings(*c.plugin, lv2, settings);
    host::StereoSignal out(in.frames());
    lv2.runInBlocks(in, out, blockSize);
    EXPECT_TRUE(sameSignal(out, vst2Output(*c.plugin, settings, in, blockSize, c.sampleRate)));
}

INSTANTIATE_TEST_SUITE_P(Settings, LV2AgainstVst2,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(1, 64, 512)));

// Each preset's values, as a host restores them, give what the VST 2 edition gives with the
// same values set; the default preset gives the VST 2 edition's default program.
TEST(LV2Presets, EveryPresetLoadsAndSoundsAsTheVst2EditionWithItsValues) {
    const host::StereoSignal in = testSignal(3000);
    for (const lv2::PluginDescription* plugin : lv2::kPlugins) {
        const auto presets =
            Lv2World::get().presets(Lv2World::get().plugin(lv2::pluginUri(plugin->name)));
        EXPECT_GE(presets.size(), 2u) << plugin->name;
        for (const std::string& preset : presets) {
            SCOPED_TRACE(preset);
            Lv2Plugin lv2(lv2::pluginUri(plugin->name));
            lv2.loadPreset(preset);
            std::vector<Setting> settings;
            for (std::uint32_t i = 0; i < plugin->parameters.size(); ++i) {
                const auto& p = plugin->parameters[i];
                const float value = lv2.control(std::string(p.symbol));
                ASSERT_GE(value, p.minimum);
                ASSERT_LE(value, p.maximum);
                if (value != lv2::defaultUnits(p)) settings.push_back({i, value});
            }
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
