// The LV2 adapter: one plug-in instance over a format-free effect, and the descriptor that the
// binary exports. ZU_LV2_ENTRY(EffectClass, description) in one source file makes the binary.
//
// Threads, as LV2 defines them: instantiate and cleanup on any thread, never with another call
// of the same instance; connect_port, activate, run and deactivate on the audio thread.
#pragma once

#include <lv2/core/lv2.h>

#include <cmath>
#include <cstdint>
#include <new>
#include <string>

#include "bypass.h"
#include "ports.h"
#include "uris.h"

namespace zu::lv2 {

// A fade of the bypass switch lasts this long.
inline constexpr double kFadeSeconds = 0.01;

template <class Effect, const PluginDescription& Plugin> class Instance {
public:
    static constexpr std::size_t kNumParameters = Plugin.parameters.size();

    explicit Instance(double sampleRate)
        : effect(), bypass(Plugin.latencyFrames, fadeFrames(sampleRate)) {
        effect.setSampleRate(static_cast<float>(sampleRate));
        // The effect derived its rate-dependent values at its default rate: again at this one.
        for (std::uint32_t i = 0; i < kNumParameters; ++i) {
            applied[i] = defaultUnits(Plugin.parameters[i]);
            effect.setParameter(static_cast<int>(i), effect.getParameter(static_cast<int>(i)));
        }
    }

    void connect(std::uint32_t port, void* data) {
        if (port < kFirstControl) {
            audio[port] = static_cast<float*>(data);
        } else if (port < enabledPort(Plugin)) {
            controls[port - kFirstControl] = static_cast<const float*>(data);
        } else if (port == enabledPort(Plugin)) {
            enabled = static_cast<const float*>(data);
        } else if (Plugin.latencyFrames != 0 && port == latencyPort(Plugin)) {
            latency = static_cast<float*>(data);
        }
    }

    void activate() {
        effect.resume();
        bypass.reset();
    }

    void deactivate() { effect.suspend(); }

    void run(std::uint32_t frames) {
        takeControls();
        if (latency) *latency = static_cast<float>(Plugin.latencyFrames);
        if (frames == 0) return;
        const float* const in[2] = {audio[kInputLeft], audio[kInputRight]};
        float* const out[2] = {audio[kOutputLeft], audio[kOutputRight]};
        const bool on = enabled == nullptr || !(*enabled <= 0.0f);
        bypass.run(
            in, out, frames, on,
            [this](const float* const from[2], float* const to[2], std::uint32_t n) {
                float* inputs[2] = {const_cast<float*>(from[0]), const_cast<float*>(from[1])};
                float* outputs[2] = {to[0], to[1]};
                effect.processReplacing(inputs, outputs, static_cast<int>(n));
            });
    }

private:
    static std::uint32_t fadeFrames(double sampleRate) {
        const double frames = std::round(sampleRate * kFadeSeconds);
        return frames >= 1.0 ? static_cast<std::uint32_t>(frames) : 1;
    }

    // Hands the effect each control that changed since the last run, within its range; a NaN
    // leaves the control as it was.
    void takeControls() {
        for (std::uint32_t i = 0; i < kNumParameters; ++i) {
            if (controls[i] == nullptr) continue;
            float value = *controls[i];
            if (std::isnan(value)) continue;
            const Parameter& p = Plugin.parameters[i];
            value = value < p.minimum ? p.minimum : value > p.maximum ? p.maximum : value;
            if (value == applied[i]) continue;
            applied[i] = value;
            effect.setParameter(static_cast<int>(i), p.toNormalised(value));
        }
    }

    Effect effect;
    Bypass bypass;
    float* audio[4] = {};
    const float* controls[kNumParameters] = {};
    // The control values the effect has, in units.
    float applied[kNumParameters] = {};
    const float* enabled = nullptr;
    float* latency = nullptr;
};

template <class Instance> struct Descriptor {
    static LV2_Handle instantiate(const LV2_Descriptor*, double sampleRate, const char*,
                                  const LV2_Feature* const*) {
        try {
            return new Instance(sampleRate);
        } catch (...) {
            return nullptr;
        }
    }
    static Instance& self(LV2_Handle handle) { return *static_cast<Instance*>(handle); }
    static void connect(LV2_Handle h, std::uint32_t port, void* data) {
        self(h).connect(port, data);
    }
    static void activate(LV2_Handle h) { self(h).activate(); }
    static void run(LV2_Handle h, std::uint32_t frames) { self(h).run(frames); }
    static void deactivate(LV2_Handle h) { self(h).deactivate(); }
    static void cleanup(LV2_Handle h) { delete &self(h); }
    static const void* extensionData(const char*) { return nullptr; }
};

} // namespace zu::lv2

#define ZU_LV2_ENTRY(EffectClass, description)                                                     \
    extern "C" __attribute__((visibility("default"))) const LV2_Descriptor* lv2_descriptor(        \
        std::uint32_t index) {                                                                     \
        using D = zu::lv2::Descriptor<zu::lv2::Instance<EffectClass, description>>;                \
        static const std::string uri = zu::lv2::pluginUri(description.name);                       \
        static const LV2_Descriptor descriptor = {uri.c_str(), D::instantiate,  D::connect,        \
                                                  D::activate, D::run,          D::deactivate,     \
                                                  D::cleanup,  D::extensionData};                  \
        return index == 0 ? &descriptor : nullptr;                                                 \
    }
