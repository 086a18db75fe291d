// The plug-in file as a case loads it in its child process, with the helpers the cases share:
// new instances, texts read into guarded buffers, and channel buffers with guard samples.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "case_context.h"
#include "host.h"
#include "plugin_instance.h"
#include "plugin_library.h"

namespace zu::validate {

// The size of the text buffers small hosts pass, terminator included.
constexpr std::size_t kHostTextSize = 24;

class PluginUnderTest {
public:
    // Loads the file (step "loading"); throws host::HostError when it cannot.
    explicit PluginUnderTest(CaseContext& context);

    // A new instance through the entry point, counted; throws when the entry point refuses.
    std::unique_ptr<host::PluginInstance> create();
    // A new instance switched on at the rate and block size.
    std::unique_ptr<host::PluginInstance> started(float sampleRate, VstInt32 blockSize);

    CaseContext& context;
    host::PluginLibrary library;
    // Answers without keeping the calls: the realtime case watches what it does too.
    host::Host host;
};

// Reads a text opcode into a 256-byte buffer of a known pattern and checks that the text ends
// within kHostTextSize bytes and that nothing past them was written. Returns the text (cut at
// 255 characters); `what` names it in failures. `longest` keeps the longest length seen.
std::string checkedText(CaseContext& context, host::PluginInstance& instance, VstInt32 opcode,
                        VstInt32 index, const std::string& what, std::size_t& longest);

// Channels of float samples, each followed by guard samples of a pattern no plug-in computes.
class Channels {
public:
    static constexpr int kGuard = 16;

    // Room for up to `capacity` frames; starts with `capacity` frames in use.
    Channels(int channels, int capacity);
    // Uses the first `frames` frames (at most the capacity) and puts the guard after them.
    void setFrames(int frames);
    float* channel(int c) { return data[c].data(); }
    const float* channel(int c) const { return data[c].data(); }
    int count() const { return static_cast<int>(data.size()); }
    int frames() const { return length; }
    // Pointers `offset` frames into each channel, as the host hands them over.
    float** at(int offset);
    // The index of the first channel whose guard changed, or -1.
    int damagedGuard() const;

private:
    std::vector<std::vector<float>> data;
    std::vector<float*> pointers;
    int length;
};

// "44100 Hz", "NaN Hz".
std::string rateText(float rate);
// The float exactly, as short as that allows: "0.5", "2", "0.100000001", "1e+09", "nan".
std::string valueText(float value);

} // namespace zu::validate
