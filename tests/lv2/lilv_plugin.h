// The LV2 bundles of build/lv2/ loaded through liblilv, as an LV2 host loads them, and one
// instance driven as a host drives it.
#pragma once

#include <lilv/lilv.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "stereo_signal.h"

namespace zu::testing {

// The world of our four bundles (and the LV2 vocabularies they use), loaded once per test program.
class Lv2World {
public:
    static Lv2World& get();

    LilvWorld* world() const { return lilv.get(); }
    // Throws std::runtime_error when no bundle describes the URI.
    const LilvPlugin* plugin(const std::string& uri) const;
    // The URIs of the plug-in's presets, loaded.
    std::vector<std::string> presets(const LilvPlugin* plugin) const;

private:
    Lv2World();
    std::unique_ptr<LilvWorld, void (*)(LilvWorld*)> lilv;
};

// One instance with a value for every control port; audio ports point at the signals given to
// run. Activated on construction.
class Lv2Plugin {
public:
    Lv2Plugin(const std::string& uri, double sampleRate = 44100.0);
    ~Lv2Plugin();
    Lv2Plugin(const Lv2Plugin&) = delete;
    Lv2Plugin& operator=(const Lv2Plugin&) = delete;

    std::uint32_t portIndex(const std::string& symbol) const;
    // The value of a control port (input or output) by symbol.
    float& control(const std::string& symbol) { return controls.at(portIndex(symbol)); }
    const LilvPlugin* plugin() const { return description; }

    // One run over `in` into `out` (which may be the same signal), connecting the audio ports
    // to them first.
    void run(const host::StereoSignal& in, host::StereoSignal& out);
    // Runs of `blockSize` frames (the last one shorter) over the whole signal.
    void runInBlocks(const host::StereoSignal& in, host::StereoSignal& out, std::size_t blockSize);
    // A run of no frames.
    void runEmpty();
    // Applies a preset's port values as a host does (lilv_state_restore).
    void loadPreset(const std::string& presetUri);

private:
    void connectAudio(const float* inLeft, const float* inRight, float* outLeft, float* outRight);

    const LilvPlugin* description;
    LilvInstance* instance;
    std::vector<float> controls;
};

} // namespace zu::testing
