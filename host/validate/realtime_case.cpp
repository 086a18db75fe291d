// Realtime: the processing case's sample rates and block plans, both routines, each run on a new
// instance, with setParameter and getParameter before every block and a suspend and resume
// every 16 blocks, all on a thread the monitor watches. Whatever processReplacing, process,
// setParameter or getParameter allocate, release, lock, wait for or ask of the kernel fails the
// case; what the other calls do is not looked at.
#include <random>
#include <string>

#include "block_plans.h"
#include "cases.h"
#include "plugin_under_test.h"
#include "watched_calls.h"

namespace zu::validate {

namespace {

constexpr int kResumeEvery = 16;

void runBlocks(CaseContext& context, PluginUnderTest& plugin, WatchedCalls& calls, float rate,
               int plan, bool adding) {
    const char* routine = adding ? "process" : "processReplacing";
    const std::string name = std::string(routine) + ", " + rateText(rate) + ", " + planName(plan);
    context.step(name);
    auto instance = plugin.started(rate, kMaxBlock);
    const AEffect& record = instance->record();
    Channels in(record.numInputs, kMaxBlock);
    Channels out(record.numOutputs, kMaxBlock);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int c = 0; c < in.count(); ++c)
        for (int i = 0; i < kMaxBlock; ++i)
            in.channel(c)[i] = unit(context.random) - 0.5f;
    const int frames = framesFor(plan, 512 * context.options.strictness + kMaxBlock);
    int block = 0;
    for (const int size : blockSizes(plan, frames, context.options.seed)) {
        const bool resumed = block % kResumeEvery == 0;
        if (resumed && block > 0) {
            instance->stop();
            instance->dispatch(effMainsChanged, 0, 1);
        }
        if (record.numParams > 0) {
            const auto index = static_cast<VstInt32>(context.random() % record.numParams);
            const float value = unit(context.random);
            calls.call("setParameter", [&] { instance->setParameter(index, value); });
            calls.call("getParameter", [&] { instance->getParameter(index); });
        }
        calls.call(routine, [&] {
            if (adding)
                instance->process(in.at(0), out.at(0), size);
            else
                instance->processReplacing(in.at(0), out.at(0), size);
        });
        context.count("blocks", 1);
        calls.collect(name + ", block " + std::to_string(block) + " of " + std::to_string(size) +
                      " frames" + (resumed ? ", the first after effMainsChanged 1" : ""));
        ++block;
    }
}

} // namespace

void realtimeCase(CaseContext& context) {
    PluginUnderTest plugin(context);
    auto probe = plugin.create();
    const bool hasAdding = probe->record().process != nullptr;
    const bool hasReplacing = probe->record().processReplacing != nullptr;
    probe.reset();
    context.step("watching the audio thread");
    onWatchedThread([&] {
        WatchedCalls calls(context);
        for (const float rate : usualRates(context.options.strictness))
            for (const int plan : kBlockPlans)
                for (const bool adding : {false, true})
                    if (adding ? hasAdding : hasReplacing)
                        runBlocks(context, plugin, calls, rate, plan, adding);
        calls.report();
    });
}

} // namespace zu::validate
