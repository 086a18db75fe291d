// What the LV2 adapter adds to the effects: the latency port, the bypass switch with its fade,
// in-place buffers, runs of no frames, and the controls as a host may leave them.
#include <gtest/gtest.h>
#include <lv2/core/lv2.h>

#include <cmath>

#include "editions.h"
#include "ports.h"

namespace zu::testing {
namespace {

std::string uriOf(const lv2::PluginDescription& plugin) {
    return lv2::pluginUri(plugin.name);
}

// The input delayed by `frames`, silence before it.
host::StereoSignal delayed(const host::StereoSignal& in, std::size_t frames) {
    host::StereoSignal out(in.frames());
    for (std::size_t i = frames; i < in.frames(); ++i) {
        out.left[i] = in.left[i - frames];
        out.right[i] = in.right[i - frames];
    }
    return out;
}

host::StereoSignal part(const host::StereoSignal& s, std::size_t from, std::size_t to) {
    host::StereoSignal p(to - from);
    std::copy(s.left.begin() + from, s.left.begin() + to, p.left.begin());
    std::copy(s.right.begin() + from, s.right.begin() + to, p.right.begin());
    return p;
}

// The largest difference between neighbouring frames of either channel in [from, to).
float largestStep(const host::StereoSignal& s, std::size_t from, std::size_t to) {
    float step = 0.0f;
    for (std::size_t i = std::max<std::size_t>(from, 1); i < to; ++i)
        step = std::max(
            {step, std::fabs(s.left[i] - s.left[i - 1]), std::fabs(s.right[i] - s.right[i - 1])});
    return step;
}

class EachPlugin : public ::testing::TestWithParam<const lv2::PluginDescription*> {};

// Each control port is its parameter in the effect's table, as a host reads the bundle: the
// table's symbol at the parameter's place, its range and its default in units, whole steps
// where the parameter steps.
TEST_P(EachPlugin, ControlPortsAreTheParametersOfTheTable) {
    const lv2::PluginDescription& plugin = *GetParam();
    const LilvPlugin* description = Lv2World::get().plugin(uriOf(plugin));
    const std::uint32_t ports = lilv_plugin_get_num_ports(description);
    ASSERT_EQ(ports, lv2::portCount(plugin));
    std::vector<float> minimum(ports), maximum(ports), defaults(ports);
    lilv_plugin_get_port_ranges_float(description, minimum.data(), maximum.data(), defaults.data());
    LilvNode* integer = lilv_new_uri(Lv2World::get().world(), LV2_CORE__integer);
    for (std::uint32_t i = 0; i < plugin.parameters.size(); ++i) {
        const Parameter& p = plugin.parameters[i];
        const std::uint32_t port = lv2::controlPort(i);
        SCOPED_TRACE(p.symbol);
        const LilvPort* described = lilv_plugin_get_port_by_index(description, port);
        EXPECT_STREQ(lilv_node_as_string(lilv_port_get_symbol(description, described)), p.symbol);
        EXPECT_EQ(minimum[port], p.minimum);
        EXPECT_EQ(maximum[port], p.maximum);
        EXPECT_EQ(defaults[port], p.toUnits(p.defaultValue));
        EXPECT_EQ(lilv_port_has_property(description, described, integer), p.stepped());
    }
    lilv_node_free(integer);
}

TEST_P(EachPlugin, LatencyPortReadsTheDelayAfterAnyRunOrHasNone) {
    const lv2::PluginDescription& plugin = *GetParam();
    Lv2Plugin lv2(uriOf(plugin));
    ASSERT_EQ(lilv_plugin_has_latency(lv2.plugin()), plugin.latencyFrames != 0);
    if (plugin.latencyFrames == 0) return;
    lv2.control("latency") = -1.0f;
    lv2.runEmpty();
    EXPECT_EQ(lv2.control("latency"), static_cast<float>(plugin.latencyFrames));
    lv2.control("latency") = -1.0f;
    host::StereoSignal in = testSignal(256), out(256);
    lv2.run(in, out);
    EXPECT_EQ(lv2.control("latency"), static_cast<float>(plugin.latencyFrames));
}

TEST_P(EachPlugin, BypassedFromTheStartPassesTheInputDelayedByTheLatency) {
    const lv2::PluginDescription& plugin = *GetParam();
    const host::StereoSignal in = testSignal(4000);
    Lv2Plugin lv2(uriOf(plugin));
    lv2.control("enabled") = 0.0f;
    host::StereoSignal out(in.frames());
    lv2.runInBlocks(in, out, 300);
    EXPECT_TRUE(sameSignal(out, delayed(in, plugin.latencyFrames)));
}

// Off from frame kOff, on again from kOn, in blocks of 64: 50 ms after each switch the output
// is the delayed input, then the output of an instance never switched; no step within the
// fades is larger than the largest of either path, and each fade starts at once.
TEST_P(EachPlugin, SwitchingFadesBetweenTheEffectAndTheDelayedInput) {
    constexpr std::size_t kOff = 2048, kOn = 7552, kEnd = 10048, kSettle = 2205;
    const lv2::PluginDescription& plugin = *GetParam();
    const host::StereoSignal in = testSignal(kEnd);
    Lv2Plugin always(uriOf(plugin)), switched(uriOf(plugin));
    const auto last = static_cast<std::uint32_t>(plugin.parameters.size() - 1);
    const std::vector<Setting> quiet = {{last, plugin.parameters[last].toUnits(0.3f)}};
    applySettings(plugin, always, quiet);
    applySettings(plugin, switched, quiet);
    host::StereoSignal wet(kEnd), out(kEnd);
    always.runInBlocks(in, wet, 64);
    for (std::size_t done = 0; done < kEnd; done += 64) {
        switched.control("enabled") = done >= kOff && done < kOn ? 0.0f : 1.0f;
        host::StereoSignal block = part(in, done, done + 64), result(64);
        switched.run(block, result);
        std::copy(result.left.begin(), result.left.end(), out.left.begin() + done);
        std::copy(result.right.begin(), result.right.end(), out.right.begin() + done);
    }
    const host::StereoSignal dry = delayed(in, plugin.latencyFrames);
    EXPECT_TRUE(sameSignal(part(out, 0, kOff), part(wet, 0, kOff)));
    EXPECT_TRUE(sameSignal(part(out, kOff + kSettle, kOn), part(dry, kOff + kSettle, kOn)));
    EXPECT_TRUE(sameSignal(part(out, kOn + kSettle, kEnd), part(wet, kOn + kSettle, kEnd)));
    for (const std::size_t from : {kOff, kOn}) {
        const float own = std::max(largestStep(wet, from, from + kSettle),
                                   largestStep(dry, from, from + kSettle));
        EXPECT_LE(largestStep(out, from - 1, from + kSettle), own * 1.1f) << "fade at " << from;
        const host::StereoSignal& before = from == kOff ? wet : dry;
        const host::StereoSignal& after = from == kOff ? dry : wet;
        EXPECT_FALSE(sameSignal(part(out, from, from + 64), part(before, from, from + 64)));
        EXPECT_FALSE(sameSignal(part(out, from, from + 64), part(after, from, from + 64)));
    }
}

// ZuTarvel2, the one edition with a latency (its output does not depend on the blocks): switched
// off at frame 4500, in blocks of 100 and of 1500 (longer than the latency), the same output, the
// fade included, so the delayed input is kept alike whatever the block.
TEST(Lv2Bypass, ASwitchGivesTheSameOutputInBlocksLongerThanTheLatency) {
    constexpr std::size_t kOff = 4500, kEnd = 9000;
    ASSERT_GT(lv2::kTarvel2.latencyFrames, 100u);
    ASSERT_LT(lv2::kTarvel2.latencyFrames, 1500u);
    const host::StereoSignal in = testSignal(kEnd);
    std::vector<host::StereoSignal> outs;
    for (const std::size_t block : {100, 1500}) {
        Lv2Plugin lv2(uriOf(lv2::kTarvel2));
        host::StereoSignal out(kEnd);
        for (std::size_t done = 0; done < kEnd; done += block) {
            lv2.control("enabled") = done < kOff ? 1.0f : 0.0f;
            host::StereoSignal result(block);
            lv2.run(part(in, done, done + block), result);
            std::copy(result.left.begin(), result.left.end(), out.left.begin() + done);
            std::copy(result.right.begin(), result.right.end(), out.right.begin() + done);
        }
        outs.push_back(out);
    }
    EXPECT_TRUE(sameSignal(outs[0], outs[1]));
}

TEST_P(EachPlugin, InPlaceBuffersGiveTheSameOutput) {
    const lv2::PluginDescription& plugin = *GetParam();
    const host::StereoSignal in = testSignal(4000);
    Lv2Plugin apart(uriOf(plugin)), inPlace(uriOf(plugin));
    host::StereoSignal out(in.frames()), buffer = in;
    for (std::size_t done = 0; done < in.frames(); done += 500) {
        const float enabled = done == 1500 ? 0.0f : 1.0f;
        apart.control("enabled") = inPlace.control("enabled") = enabled;
        host::StereoSignal block = part(in, done, done + 500), result(500);
        apart.run(block, result);
        std::copy(result.left.begin(), result.left.end(), out.left.begin() + done);
        std::copy(result.right.begin(), result.right.end(), out.right.begin() + done);
        host::StereoSignal same = part(buffer, done, done + 500);
        inPlace.run(same, same);
        std::copy(same.left.begin(), same.left.end(), buffer.left.begin() + done);
        std::copy(same.right.begin(), same.right.end(), buffer.right.begin() + done);
    }
    EXPECT_TRUE(sameSignal(buffer, out));
}

TEST_P(EachPlugin, RunsOfNoFramesChangeNothing) {
    const lv2::PluginDescription& plugin = *GetParam();
    const host::StereoSignal in = testSignal(2048);
    Lv2Plugin plain(uriOf(plugin)), interrupted(uriOf(plugin));
    host::StereoSignal a(in.frames()), b(in.frames());
    interrupted.runEmpty();
    plain.runInBlocks(in, a, 512);
    for (std::size_t done = 0; done < in.frames(); done += 512) {
        interrupted.runEmpty();
        host::StereoSignal block = part(in, done, done + 512), result(512);
        interrupted.run(block, result);
        std::copy(result.left.begin(), result.left.end(), b.left.begin() + done);
        std::copy(result.right.begin(), result.right.end(), b.right.begin() + done);
    }
    EXPECT_TRUE(sameSignal(a, b));
}

// A control past its range acts as its nearest end; a NaN leaves the last value in force.
TEST_P(EachPlugin, ControlsAreClampedAndNaNIgnored) {
    const lv2::PluginDescription& plugin = *GetParam();
    const host::StereoSignal in = testSignal(3000);
    for (std::uint32_t i = 0; i < plugin.parameters.size(); ++i) {
        const auto& p = plugin.parameters[i];
        const std::string symbol(p.symbol);
        SCOPED_TRACE(symbol);
        Lv2Plugin beyond(uriOf(plugin)), atEnd(uriOf(plugin));
        beyond.control(symbol) = p.maximum + 1000.0f;
        atEnd.control(symbol) = p.maximum;
        host::StereoSignal a(in.frames()), b(in.frames());
        beyond.runInBlocks(part(in, 0, 1000), a, 100);
        atEnd.runInBlocks(part(in, 0, 1000), b, 100);
        beyond.control(symbol) = p.minimum - 1000.0f;
        atEnd.control(symbol) = p.minimum;
        host::StereoSignal c(1000), d(1000);
        beyond.runInBlocks(part(in, 1000, 2000), c, 100);
        atEnd.runInBlocks(part(in, 1000, 2000), d, 100);
        beyond.control(symbol) = NAN;
        host::StereoSignal e(1000), f(1000);
        beyond.runInBlocks(part(in, 2000, 3000), e, 100);
        atEnd.runInBlocks(part(in, 2000, 3000), f, 100);
        EXPECT_TRUE(sameSignal(part(a, 0, 1000), part(b, 0, 1000)));
        EXPECT_TRUE(sameSignal(c, d));
        EXPECT_TRUE(sameSignal(e, f));
    }
}

INSTANTIATE_TEST_SUITE_P(LV2, EachPlugin, ::testing::ValuesIn(lv2::kPlugins),
                         [](const auto& test) { return std::string(test.param->name); });

} // namespace
} // namespace zu::testing
