// Two threads: one processes blocks of 32 frames while the other sets parameters, switches
// programs and reads texts; then two instances, each on its own thread, must give the same
// output as two processed one after the other.
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "cases.h"
#include "plugin_under_test.h"

namespace zu::validate {

namespace {

// Both the process calls and started() use this block size, so every buffer below holds exactly 32
// frames.
constexpr int kFrames = 32;

// Processes `blocks` blocks of seeded noise; returns the output, channel after channel.
std::vector<float> processBlocks(host::PluginInstance& instance, int blocks, std::uint32_t seed,
                                 bool& finite) {
    const AEffect& record = instance.record();
    Channels in(record.numInputs, kFrames);
    Channels out(record.numOutputs, kFrames);
    // The noise depends only on the seed, so two calls with the same seed feed identical input;
    // the comparison at the end relies on this.
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
    std::vector<float> output;
    finite = true;
    for (int b = 0; b < blocks; ++b) {
        for (int c = 0; c < in.count(); ++c)
            for (int i = 0; i < kFrames; ++i)
                in.channel(c)[i] = noise(random);
        // processReplacing is used whenever the plug-in provides it; the older process call only
        // as a fallback.
        if (record.processReplacing != nullptr)
            instance.processReplacing(in.at(0), out.at(0), kFrames);
        else
            instance.process(in.at(0), out.at(0), kFrames);
        // Output grows by numOutputs × 32 per block, e.g. 2 outputs over 500 blocks gives 32,000
        // floats.
        for (int c = 0; c < out.count(); ++c)
            for (int i = 0; i < kFrames; ++i) {
                // Once any sample is NaN or infinite, `finite` stays false for the rest of the
                // run.
                finite = finite && std::isfinite(out.channel(c)[i]);
                output.push_back(out.channel(c)[i]);
            }
    }
    return output;
}

} // namespace

void threadsCase(CaseContext& context) {
    PluginUnderTest plugin(context);
    const int rounds = context.scaled(4);
    constexpr int kBlocks = 500;
    for (int round = 0; round < rounds; ++round) {
        context.step("round " + std::to_string(round) +
                     ": processing while another thread sets parameters, programs and texts");
        auto instance = plugin.started(44100.0f, kFrames);
        const VstInt32 params = instance->record().numParams;
        const VstInt32 programs = instance->record().numPrograms;
        std::atomic<bool> done{false};
        long long values = 0;
        // The seed is drawn on this thread before the changer starts; `values` is written only by
        // the changer and read after join, which orders the two.
        std::thread changer([&, seed = context.random()] {
            std::mt19937 random(seed);
            std::uniform_real_distribution<float> unit(0.0f, 1.0f);
            char text[256];
            while (!done.load()) {
                for (VstInt32 i = 0; i < params; ++i) {
                    instance->setParameter(i, unit(random));
                    instance->dispatch(effGetParamDisplay, i, 0, text);
                    instance->dispatch(effGetParamName, i, 0, text);
                    ++values;
                }
                if (programs > 0) {
                    // The remainder keeps the index within 0 … programs − 1.
                    instance->setProgram(static_cast<VstInt32>(random() % programs));
                    instance->dispatch(effGetProgramName, 0, 0, text);
                }
            }
        });
        bool finite = true;
        // The output itself is dropped; only finiteness matters here, and seed + round gives each
        // round other noise.
        processBlocks(*instance, kBlocks, context.options.seed + round, finite);
        // The changer sees this only after its current pass over all parameters, so join may wait
        // for that pass to finish.
        done = true;
        changer.join();
        context.count("blocks", kBlocks);
        context.count("values", values);
        if (!finite)
            context.fail("output not finite for finite input while another thread changed "
                         "parameters (round " +
                         std::to_string(round) + ")");
    }

    context.step("two instances on two threads against one after the other");
    auto a = plugin.started(44100.0f, kFrames);
    auto b = plugin.started(44100.0f, kFrames);
    std::vector<float> outA;
    std::vector<float> outB;
    bool finiteA = true;
    bool finiteB = true;
    // Both threads use the same seed, so an instance whose output depends only on its input gives
    // outA equal to outB and to outC.
    std::thread first([&] { outA = processBlocks(*a, kBlocks, context.options.seed, finiteA); });
    std::thread second([&] { outB = processBlocks(*b, kBlocks, context.options.seed, finiteB); });
    first.join();
    second.join();
    // Both are destroyed before the third starts, so the reference run has no other instance
    // alive.
    a.reset();
    b.reset();
    auto c = plugin.started(44100.0f, kFrames);
    bool finiteC = true;
    const std::vector<float> outC = processBlocks(*c, kBlocks, context.options.seed, finiteC);
    context.count("blocks", 3 * kBlocks);
    // The comparison is bitwise, so even a last-bit difference in one sample fails; sizes are
    // checked only between A and C.
    if (outA.size() != outC.size() ||
        std::memcmp(outA.data(), outC.data(), outA.size() * sizeof(float)) != 0 ||
        std::memcmp(outB.data(), outC.data(), outB.size() * sizeof(float)) != 0)
        context.fail("two instances processing at once give other output than one alone");
}

} // namespace zu::validate
