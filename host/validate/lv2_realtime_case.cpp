// LV2 realtime: the usual sample rates and the block plans, each on a new instance, a control
// input moved within its range before every run and a deactivate and activate every 16 runs,
// all on a thread the monitor watches. Whatever run() allocates, releases, locks, waits for or
// asks of the kernel fails the case; instantiate, activate, connect_port and the worker's
// answers are not looked at.
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "block_plans.h"
#include "cases.h"
#include "lv2_plugin.h"
#include "watched_calls.h"

namespace zu::validate {

namespace {

constexpr int kActivateEvery = 16;

void runBlocks(CaseContext& context, Lv2Plugin& plugin, WatchedCalls& calls, float rate, int plan) {
    const std::string name = "run, " + rateText(rate) + ", " + planName(plan);
    context.step(name);
    Lv2Instance instance(plugin, rate, kMaxBlock);
    Channels in(plugin.audioInputs, kMaxBlock);
    Channels out(plugin.audioOutputs, kMaxBlock);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int c = 0; c < in.count(); ++c)
        for (int i = 0; i < kMaxBlock; ++i)
            in.channel(c)[i] = unit(context.random) - 0.5f;
    std::vector<const Lv2Port*> controls;
    for (const Lv2Port& p : plugin.ports)
        if (p.type == Lv2Port::Type::control && p.input && !std::isnan(p.minimum) &&
            !std::isnan(p.maximum))
            controls.push_back(&p);
    instance.connect(in.at(0), out.at(0));
    instance.activate();
    const int frames = framesFor(plan, 512 * context.options.strictness + kMaxBlock);
    int block = 0;
    for (const int size : blockSizes(plan, frames, context.options.seed)) {
        const bool activated = block % kActivateEvery == 0;
        if (activated && block > 0) {
            instance.deactivate();
            instance.activate();
        }
        if (!controls.empty()) {
            const Lv2Port& p = *controls[context.random() % controls.size()];
            instance.controls[p.index] = p.minimum + (p.maximum - p.minimum) * unit(context.random);
        }
        instance.prepare();
        calls.call("run", [&] { instance.run(static_cast<std::uint32_t>(size)); });
        instance.answerWork();
        context.count("blocks", 1);
        calls.collect(name + ", block " + std::to_string(block) + " of " + std::to_string(size) +
                      " frames" + (activated ? ", the first after activate" : ""));
        ++block;
    }
}

} // namespace

void lv2RealtimeCase(CaseContext& context) {
    Lv2Plugin plugin(context);
    // Keeps the plug-in's binary loaded from before the monitor looks at what is loaded.
    const Lv2Instance keeper(plugin, 44100.0, kMaxBlock);
    context.step("watching the audio thread");
    onWatchedThread([&] {
        WatchedCalls calls(context);
        for (const float rate : usualRates(context.options.strictness))
            for (const int plan : kBlockPlans)
                runBlocks(context, plugin, calls, rate, plan);
        calls.report();
    });
}

} // namespace zu::validate
