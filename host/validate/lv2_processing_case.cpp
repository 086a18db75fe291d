// LV2 processing: the grid (processing_grid.h) through run() at 8000 to 384000 Hz in blocks of up
// to 8192 frames (in place unless the plug-in says lv2:inPlaceBroken; the ports connected anew
// before every run), the control outputs finite after each; then each control input at its
// ends, between them and beyond them; and a deactivate and activate in the middle of a signal.
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "block_plans.h"
#include "cases.h"
#include "findings.h"
#include "lv2_plugin.h"
#include "processing_grid.h"

namespace zu::validate {

namespace {

constexpr int kBlock = 512;

class Lv2Routine : public GridRoutine {
public:
    explicit Lv2Routine(Lv2Plugin& plugin) : plugin(plugin) {
        name = "run";
        inputs = plugin.audioInputs;
        outputs = plugin.audioOutputs;
        inPlace = !plugin.needs(LV2_CORE__inPlaceBroken);
    }

    void start(float rate, int maxBlock) override {
        instance.reset();
        instance = std::make_unique<Lv2Instance>(plugin, rate, maxBlock);
        instance->activate();
    }

    void process(float** in, float** out, int frames) override {
        instance->connect(in, out);
        instance->prepare();
        instance->run(static_cast<std::uint32_t>(frames));
        instance->answerWork();
        if (const std::string symbol = instance->nonFiniteControlOutput(); !symbol.empty())
            controlOutputs.add("control output " + symbol + " not finite after run", "a run");
    }

    Findings controlOutputs;

private:
    Lv2Plugin& plugin;
    std::unique_ptr<Lv2Instance> instance;
};

// Runs `blocks` blocks of noise; false when an output sample or a control output is not
// finite, or a sample was written past the block.
bool runNoise(Lv2Instance& instance, Channels& in, Channels& out, int blocks,
              std::mt19937& random) {
    std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
    bool sound = true;
    for (int b = 0; b < blocks; ++b) {
        for (int c = 0; c < in.count(); ++c)
            for (int i = 0; i < kBlock; ++i)
                in.channel(c)[i] = noise(random);
        instance.connect(in.at(0), out.at(0));
        instance.prepare();
        instance.run(kBlock);
        instance.answerWork();
        for (int c = 0; c < out.count(); ++c)
            for (int i = 0; i < kBlock; ++i)
                sound = sound && std::isfinite(out.channel(c)[i]);
        sound = sound && instance.nonFiniteControlOutput().empty() && out.damagedGuard() < 0;
    }
    return sound;
}

struct ControlValue {
    float value;
    const char* what;
};

// Each control input at its ends and between them, then (in a second pass, as the likelier to
// end the process) beyond them, each value followed by the start value again. An instance that
// failed is replaced.
void controlValues(CaseContext& context, Lv2Plugin& plugin) {
    Channels in(plugin.audioInputs, kBlock);
    Channels out(plugin.audioOutputs, kBlock);
    std::unique_ptr<Lv2Instance> instance;
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (const bool beyond : {false, true})
        for (const Lv2Port& p : plugin.ports) {
            if (p.type != Lv2Port::Type::control || !p.input) continue;
            const float low = std::isnan(p.minimum) ? -1.0f : p.minimum;
            const float high = std::isnan(p.maximum) ? 1.0f : p.maximum;
            const float span = high - low;
            const std::vector<ControlValue> values =
                beyond ? std::vector<ControlValue>{{low - span, "below its minimum"},
                                                   {high + span, "above its maximum"}}
                       : std::vector<ControlValue>{
                             {low, "its minimum"},
                             {high, "its maximum"},
                             {low + span * unit(context.random), "between its ends"}};
            for (const ControlValue& v : values) {
                const std::string at = p.symbol + " at " + valueText(v.value) + " (" + v.what + ")";
                context.step("control " + at);
                if (!instance) {
                    instance = std::make_unique<Lv2Instance>(plugin, 44100.0, kBlock);
                    instance->activate();
                }
                instance->controls[p.index] = v.value;
                bool sound = runNoise(*instance, in, out, 2, context.random);
                if (!sound) context.fail("output not finite with control " + at);
                instance->controls[p.index] = p.startValue();
                if (sound && !runNoise(*instance, in, out, 1, context.random)) {
                    context.fail("output not finite again after control " + at + " went back to " +
                                 valueText(p.startValue()));
                    sound = false;
                }
                if (!sound) instance.reset();
                context.count("values", 1);
            }
        }
}

void deactivateActivate(CaseContext& context, Lv2Plugin& plugin) {
    context.step("deactivate and activate between runs, then run(0)");
    Lv2Instance instance(plugin, 48000.0, kBlock);
    Channels in(plugin.audioInputs, kBlock);
    Channels out(plugin.audioOutputs, kBlock);
    instance.activate();
    bool sound = runNoise(instance, in, out, 4, context.random);
    for (int round = 0; round < context.scaled(10); ++round) {
        instance.deactivate();
        instance.activate();
        instance.prepare();
        instance.run(0);
        sound = sound && runNoise(instance, in, out, 2, context.random);
    }
    if (!sound) context.fail("output not finite after deactivate and activate");
}

} // namespace

void lv2ProcessingCase(CaseContext& context) {
    Lv2Plugin plugin(context);
    GridShape shape{lv2Rates(context.options.strictness),
                    std::vector<int>(std::begin(kLv2BlockPlans), std::end(kLv2BlockPlans)),
                    kLv2MaxBlock};
    if (plugin.needsFixedBlocks()) shape.plans = {64, 512};
    Lv2Routine routine(plugin);
    runProcessingGrid(context, {&routine}, shape);
    routine.controlOutputs.report(context);
    controlValues(context, plugin);
    deactivateActivate(context, plugin);
}

} // namespace zu::validate
