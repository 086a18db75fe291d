/*
 * Loads the plug-in library for one case and creates instances from it, each counted in the case
 * context, optionally opened and started. checkedText reads a text opcode into a patterned
 * 256-byte buffer, so the terminator's position and any bytes written past a host's buffer show.
 * Channels keeps each channel's samples followed by guard samples, and an array of channel
 * pointers that is rebuilt for each call.
 */
#include "plugin_under_test.h"

#include <cmath>
#include <cstring>

namespace zu::validate {

namespace {

constexpr std::size_t kTextBufferSize = 256;
constexpr unsigned char kTextPattern = 0xA5;
constexpr std::uint32_t kGuardBits = 0x7FA5A5A5; // a signalling NaN

// The step is set before the library is constructed, so a throw from its constructor happens under
// "loading".
host::PluginLibrary load(CaseContext& context) {
    context.step("loading");
    return host::PluginLibrary(context.pluginPath);
}

} // namespace

PluginUnderTest::PluginUnderTest(CaseContext& context)
    : context(context), library(load(context)), host({.recordCalls = false}) {}

// The count is taken after construction, so an instance whose construction throws is not counted.
std::unique_ptr<host::PluginInstance> PluginUnderTest::create() {
    auto instance = std::make_unique<host::PluginInstance>(library, host);
    context.count("instances", 1);
    return instance;
}

std::unique_ptr<host::PluginInstance> PluginUnderTest::started(float sampleRate,
                                                               VstInt32 blockSize) {
    auto instance = create();
    instance->dispatch(effOpen);
    instance->start(sampleRate, blockSize);
    return instance;
}

std::string checkedText(CaseContext& context, host::PluginInstance& instance, VstInt32 opcode,
                        VstInt32 index, const std::string& what, std::size_t& longest) {
    unsigned char buffer[kTextBufferSize];
    std::memset(buffer, kTextPattern, sizeof buffer);
    instance.dispatch(opcode, index, 0, buffer);
    // The length is the position of the first zero: for "Gain" followed by a zero it is 4.
    const void* end = std::memchr(buffer, 0, sizeof buffer);
    if (end == nullptr) {
        context.fail(what + ": no terminating zero within " + std::to_string(kTextBufferSize) +
                     " bytes");
        return std::string(reinterpret_cast<const char*>(buffer), sizeof buffer - 1);
    }
    const std::size_t length = static_cast<const unsigned char*>(end) - buffer;
    const std::string text(reinterpret_cast<const char*>(buffer), length);
    if (length > longest) longest = length;
    // A length of 24 fails, because with its terminator it needs 25 bytes. Only bytes from index
    // 24 on are checked for writes, so bytes between the terminator and index 24 may change
    // unnoticed.
    if (length >= kHostTextSize)
        context.fail(what + ": \"" + text + "\" has " + std::to_string(length) +
                     " characters; a host's " + std::to_string(kHostTextSize) +
                     "-byte buffer holds " + std::to_string(kHostTextSize - 1));
    else
        for (std::size_t i = kHostTextSize; i < sizeof buffer; ++i)
            if (buffer[i] != kTextPattern) {
                context.fail(what + ": byte " + std::to_string(i) + " written, past a host's " +
                             std::to_string(kHostTextSize) + "-byte buffer");
                break;
            }
    return text;
}

Channels::Channels(int channels, int capacity)
    : data(channels > 0 ? channels : 0), pointers(data.size() + 1, nullptr), length(0) {
    for (auto& samples : data)
        samples.assign(static_cast<std::size_t>(capacity + kGuard), 0.0f);
    setFrames(capacity);
}

void Channels::setFrames(int frames) {
    float guard;
    // The guard is copied from its bit pattern so the exact bits are stored. A frame count above
    // the capacity would fill guards past the end of each vector.
    std::memcpy(&guard, &kGuardBits, sizeof guard);
    length = frames;
    for (auto& samples : data)
        std::fill_n(samples.begin() + frames, kGuard, guard);
}

float** Channels::at(int offset) {
    // The same array is rewritten on every call, so a pointer array returned earlier now points at
    // the new offset.
    for (std::size_t c = 0; c < data.size(); ++c)
        pointers[c] = data[c].data() + offset;
    return pointers.data();
}

int Channels::damagedGuard() const {
    for (std::size_t c = 0; c < data.size(); ++c)
        for (int i = length; i < length + kGuard; ++i) {
            std::uint32_t bits;
            // Bits are compared because the guard is a NaN, and a NaN never compares equal as a
            // float. Only the guard after the current frame count is checked.
            std::memcpy(&bits, &data[c][static_cast<std::size_t>(i)], sizeof bits);
            if (bits != kGuardBits) return static_cast<int>(c);
        }
    return -1;
}

std::string rateText(float rate) {
    if (std::isnan(rate)) return "NaN Hz";
    return valueText(rate) + " Hz";
}

std::string valueText(float value) {
    char text[32];
    // Nine significant digits tell any two floats apart, which is why 0.1f prints as 0.100000001.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

} // namespace zu::validate
