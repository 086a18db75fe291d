// A small stereo gain LV2 plug-in under three URIs, made to fail the validator's LV2 cases:
// urn:zu-plugins:test:faulty makes the fault named by the environment variable ZU_FAULT when it
// is instantiated (none, allocates, locks, sleeps, writes-file, nan-stuck, past-block,
// unwritten-output, keeps-ports, nan-above-maximum); urn:zu-plugins:test:faulty-data has port
// data and a preset that are wrong (see faulty.ttl); urn:zu-plugins:test:faulty-needs requires a
// feature no host offers.
#include <lv2/core/lv2.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "realtime_faults.h"

namespace {

enum Port { kGain, kInLeft, kInRight, kOutLeft, kOutRight, kLatency, kSecondLatency, kPorts };

struct Faulty {
    std::string fault;
    float* ports[kPorts] = {};
    bool connected[kPorts] = {};
    bool poisoned = false;
    zu::test::RealtimeFaults realtime;
};

LV2_Handle instantiate(const LV2_Descriptor*, double, const char*, const LV2_Feature* const*) {
    auto* f = new Faulty;
    const char* fault = std::getenv("ZU_FAULT");
    f->fault = fault ? fault : "none";
    return f;
}

void connectPort(LV2_Handle handle, std::uint32_t port, void* data) {
    auto& f = *static_cast<Faulty*>(handle);
    if (port >= kPorts) return;
    // Keeping the first buffers given: a run after a new connection writes the old ones.
    if (f.fault == "keeps-ports" && f.connected[port]) return;
    f.ports[port] = static_cast<float*>(data);
    f.connected[port] = data != nullptr;
}

void run(LV2_Handle handle, std::uint32_t frames) {
    auto& f = *static_cast<Faulty*>(handle);
    f.realtime.make(f.fault, frames);
    const float gain = *f.ports[kGain];
    const bool brokenGain = f.fault == "nan-above-maximum" && gain > 1.0f;
    for (int c = 0; c < 2; ++c) {
        const float* in = f.ports[kInLeft + c];
        float* out = f.ports[kOutLeft + c];
        if (f.fault == "unwritten-output" && c == 1) break;
        for (std::uint32_t i = 0; i < frames; ++i) {
            if (std::isnan(in[i]) && f.fault == "nan-stuck") f.poisoned = true;
            out[i] = f.poisoned || brokenGain ? NAN : in[i] * gain;
        }
        if (f.fault == "past-block" && frames > 0) out[frames] = 0.0f;
    }
    if (f.ports[kLatency]) *f.ports[kLatency] = 0.0f;
    if (f.ports[kSecondLatency]) *f.ports[kSecondLatency] = 0.0f;
}

void cleanup(LV2_Handle handle) {
    delete static_cast<Faulty*>(handle);
}

constexpr LV2_Descriptor descriptor(const char* uri) {
    return {uri, instantiate, connectPort, nullptr, run, nullptr, cleanup, nullptr};
}

constexpr LV2_Descriptor kDescriptors[] = {descriptor("urn:zu-plugins:test:faulty"),
                                           descriptor("urn:zu-plugins:test:faulty-data"),
                                           descriptor("urn:zu-plugins:test:faulty-needs")};

} // namespace

extern "C" __attribute__((visibility("default"))) const LV2_Descriptor*
lv2_descriptor(std::uint32_t index) {
    return index < std::size(kDescriptors) ? &kDescriptors[index] : nullptr;
}
