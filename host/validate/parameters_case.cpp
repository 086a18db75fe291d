// Parameters: each at 0 and 1, at the points where its display text changes, at seeded random
// values and at hostile ones, then indices out of range. Texts must end within a small host's
// buffer; values read back must be numbers from 0 to 1 after valid stores; the effect must give
// finite output for finite input again once a valid value replaces a hostile one.
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "cases.h"
#include "plugin_under_test.h"

namespace zu::validate {

namespace {

// Only the length of the longest parameter text seen is kept, and it is reported at the end of the
// case.
struct Texts {
    std::size_t longest = 0;
};

// Queries the name, label and display through checkedText, which updates texts.longest. Only the
// display text is returned.
std::string parameterText(CaseContext& context, host::PluginInstance& instance, VstInt32 index,
                          Texts& texts) {
    const std::string where = "parameter " + std::to_string(index);
    checkedText(context, instance, effGetParamName, index, where + " name", texts.longest);
    checkedText(context, instance, effGetParamLabel, index, where + " label", texts.longest);
    return checkedText(context, instance, effGetParamDisplay, index, where + " display",
                       texts.longest);
}

// Stores a valid value and checks what is read back and the texts; returns the display.
std::string store(CaseContext& context, host::PluginInstance& instance, VstInt32 index, float value,
                  Texts& texts) {
    context.step("parameter " + std::to_string(index) + " at " + valueText(value));
    instance.setParameter(index, value);
    context.count("values", 1);
    const float back = instance.getParameter(index);
    // Written as a negated range test so that a NaN read back fails too, as would 1.2 or -0.1.
    if (!(back >= 0.0f && back <= 1.0f))
        context.fail("parameter " + std::to_string(index) + " set to " + valueText(value) +
                     " reads back " + valueText(back));
    return parameterText(context, instance, index, texts);
}

// Bisects between two values whose displays differ down to a step of 1e-6 and stores the values
// on both sides of the change.
void changePoint(CaseContext& context, host::PluginInstance& instance, VstInt32 index, float low,
                 float high, const std::string& lowText, Texts& texts) {
    // Keeps the invariant that low shows lowText and high shows another text. With a scan of 100
    // the gap starts at 0.01, and after 14 halvings it is about 6.1e-7, below 1e-6, so the loop
    // stops well before its cap of 24.
    for (int i = 0; i < 24 && high - low > 1e-6f; ++i) {
        const float middle = low + (high - low) * 0.5f;
        // A midpoint whose display equals the low side's text moves low up; any other text moves
        // high down.
        if (store(context, instance, index, middle, texts) == lowText)
            low = middle;
        else
            high = middle;
    }
    // The last low was already stored inside the loop or by the caller, so storing high covers the
    // side just past the change.
    store(context, instance, index, high, texts);
}

// Finite output for finite input within a second of frames at 44100 Hz.
bool recovers(host::PluginInstance& instance, CaseContext& context) {
    const AEffect& record = instance.record();
    constexpr int kBlock = 512;
    Channels in(record.numInputs, kBlock);
    Channels out(record.numOutputs, kBlock);
    std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
    bool finite = false;
    // 44100 / 512 + 2 is 88 blocks, or 45056 frames, just over a second at 44100 Hz.
    for (int block = 0; block < 44100 / kBlock + 2; ++block) {
        for (int c = 0; c < in.count(); ++c)
            for (int i = 0; i < kBlock; ++i)
                in.channel(c)[i] = noise(context.random);
        if (record.processReplacing != nullptr)
            instance.processReplacing(in.at(0), out.at(0), kBlock);
        else
            instance.process(in.at(0), out.at(0), kBlock);
        context.count("blocks", 1);
        // Reset for every block, so only the latest block decides.
        finite = true;
        for (int c = 0; c < out.count(); ++c)
            for (int i = 0; i < kBlock; ++i)
                finite = finite && std::isfinite(out.channel(c)[i]);
        // Success needs a finite block at index 5 or later, so a finite first few blocks do not
        // end the check early.
        if (finite && block > 4) return true;
    }
    // After the last block, the result reflects only that block.
    return finite;
}

} // namespace

void parametersCase(CaseContext& context) {
    PluginUnderTest plugin(context);
    auto instance = plugin.started(44100.0f, 512);
    const VstInt32 count = instance->record().numParams;
    Texts texts;
    const int scan = context.scaled(100);
    const int randomValues = context.scaled(1000);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (VstInt32 index = 0; index < count; ++index) {
        // Kept so that the parameter can be put back after each hostile value and at the end of
        // the loop.
        const float initial = instance->getParameter(index);
        store(context, *instance, index, 0.0f, texts);
        store(context, *instance, index, 1.0f, texts);
        // The display's change points, found between the points of a scan.
        std::string previous = store(context, *instance, index, 0.0f, texts);
        for (int i = 1; i <= scan; ++i) {
            // With a scan of 100, the first step covers 0 to 0.01 and the last covers 0.99 to 1.
            const float low = static_cast<float>(i - 1) / static_cast<float>(scan);
            const float high = static_cast<float>(i) / static_cast<float>(scan);
            const std::string text = store(context, *instance, index, high, texts);
            if (text != previous) {
                // Stores low again before bisecting the step whose two ends show different texts.
                store(context, *instance, index, low, texts);
                changePoint(context, *instance, index, low, high, previous, texts);
            }
            previous = text;
        }
        for (int i = 0; i < randomValues; ++i)
            store(context, *instance, index, unit(context.random), texts);

        // Values outside 0 to 1, huge magnitudes, NaN, both infinities, the smallest subnormal and
        // negative zero.
        const float hostile[] = {-1.0f,
                                 2.0f,
                                 1e9f,
                                 -1e9f,
                                 std::numeric_limits<float>::quiet_NaN(),
                                 std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity(),
                                 std::numeric_limits<float>::denorm_min(),
                                 -0.0f};
        context.hostileInput(true);
        for (const float value : hostile) {
            context.step("parameter " + std::to_string(index) + " at hostile " + valueText(value));
            instance->setParameter(index, value);
            context.count("values", 1);
            // Read back without a check, since no value is required after a hostile store.
            instance->getParameter(index);
            parameterText(context, *instance, index, texts);
            context.step("processing after parameter " + std::to_string(index) + " at " +
                         valueText(value) + ", back at " + valueText(initial));
            // The valid initial value is restored before processing, so recovers measures recovery
            // with a valid setting.
            instance->setParameter(index, initial);
            if (!recovers(*instance, context))
                context.fail("no finite output for finite input within a second after parameter " +
                             std::to_string(index) + " was " + valueText(value) + " and then " +
                             valueText(initial));
        }
        context.hostileInput(false);
        instance->setParameter(index, initial);
    }

    // Indices just below and past the end, a larger one, and both extremes of VstInt32.
    for (const VstInt32 index : {-1, count, count + 1, 1000, std::numeric_limits<VstInt32>::max(),
                                 std::numeric_limits<VstInt32>::min()}) {
        context.step("parameter index " + std::to_string(index) + ", out of range");
        instance->setParameter(index, 0.5f);
        instance->getParameter(index);
        context.count("values", 1);
        // Zeroed before each opcode. Any nonzero byte from kHostTextSize up to the end of the 256
        // bytes shows a write past what a host's buffer would hold; writes beyond 256 bytes are
        // not detected.
        unsigned char buffer[256];
        for (VstInt32 opcode : {effGetParamName, effGetParamLabel, effGetParamDisplay}) {
            std::memset(buffer, 0, sizeof buffer);
            instance->dispatch(opcode, index, 0, buffer);
            for (std::size_t i = kHostTextSize; i < sizeof buffer; ++i)
                if (buffer[i] != 0) {
                    context.fail("opcode " + std::to_string(opcode) + " for parameter index " +
                                 std::to_string(index) + " wrote past a host's " +
                                 std::to_string(kHostTextSize) + "-byte buffer");
                    // Stops after the first stray byte, so each opcode fails at most once per
                    // index.
                    break;
                }
        }
    }
    context.note("longest parameter text: " + std::to_string(texts.longest) + " characters");
}

} // namespace zu::validate
