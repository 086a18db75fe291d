// The two editions of one plug-in side by side: the VST 2 file loaded through the host library
// and the LV2 bundle through liblilv, given the same settings.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "lilv_plugin.h"
#include "loaded_plugin.h"
#include "plugins.h"
#include "same_bits.h"
#include "uris.h"

namespace zu::testing {

// A parameter's value in units: the LV2 port gets it as it is, the VST 2 edition its table's
// toNormalised, the value the adapter hands the effect.
struct Setting {
    std::uint32_t index;
    float units;
};

// Noise over slow triangles at changing levels, silent stretches included.
inline host::StereoSignal testSignal(std::size_t frames) {
    host::StereoSignal s(frames);
    std::uint32_t state = 7;
    for (std::size_t i = 0; i < frames; ++i) {
        state = state * 1664525u + 1013904223u;
        const float noise = static_cast<float>(static_cast<std::int32_t>(state) >> 8) / 8388608.0f;
        const float level = (i / 1500) % 4 == 3 ? 0.0f : 0.3f + 0.2f * static_cast<float>(i % 3);
        const float phase = static_cast<float>(i % 400) / 200.0f;
        const float triangle = phase < 1.0f ? 2.0f * phase - 1.0f : 3.0f - 2.0f * phase;
        s.left[i] = level * (0.8f * triangle + 0.2f * noise);
        s.right[i] = level * (0.5f * triangle - 0.5f * noise);
    }
    return s;
}

inline void applySettings(const lv2::PluginDescription& plugin, Lv2Plugin& lv2,
                          const std::vector<Setting>& settings) {
    for (const Setting& s : settings)
        lv2.control(std::string(plugin.parameters[s.index].symbol)) = s.units;
}

// The VST 2 edition's output over `in` in blocks of `blockSize`, started at `sampleRate` with
// the settings applied after the start (every parameter applied again first, as the LV2
// adapter does at a new rate).
inline host::StereoSignal vst2Output(const lv2::PluginDescription& plugin,
                                     const std::vector<Setting>& settings,
                                     const host::StereoSignal& in, std::size_t blockSize,
                                     float sampleRate = 44100.0f) {
    LoadedPlugin vst(pluginPath(std::string(plugin.name)));
    vst.instance.start(sampleRate, static_cast<VstInt32>(blockSize));
    for (VstInt32 i = 0; i < static_cast<VstInt32>(plugin.parameters.size()); ++i)
        vst.instance.setParameter(i, vst.instance.getParameter(i));
    for (const Setting& s : settings)
        vst.instance.setParameter(static_cast<VstInt32>(s.index),
                                  plugin.parameters[s.index].toNormalised(s.units));
    host::StereoSignal out(in.frames());
    for (std::size_t done = 0; done < in.frames(); done += blockSize) {
        const auto n = static_cast<VstInt32>(std::min(blockSize, in.frames() - done));
        float* inputs[2] = {const_cast<float*>(in.left.data()) + done,
                            const_cast<float*>(in.right.data()) + done};
        float* outputs[2] = {out.left.data() + done, out.right.data() + done};
        vst.instance.processReplacing(inputs, outputs, n);
    }
    return out;
}

// The first frame where the two signals differ in their bits, or none.
inline ::testing::AssertionResult sameSignal(const host::StereoSignal& a,
                                             const host::StereoSignal& b) {
    if (a.frames() != b.frames()) return ::testing::AssertionFailure() << "lengths differ";
    for (std::size_t i = 0; i < a.frames(); ++i)
        if (!sameBits(a.left[i], b.left[i]) || !sameBits(a.right[i], b.right[i]))
            return ::testing::AssertionFailure()
                   << "frame " << i << " differs: " << a.left[i] << ", " << a.right[i]
                   << " against " << b.left[i] << ", " << b.right[i];
    return ::testing::AssertionSuccess();
}

} // namespace zu::testing
