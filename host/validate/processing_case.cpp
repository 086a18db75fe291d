// Processing: sample rates (and hostile ones) × block sizes × inputs × both routines × separate
// and in-place buffers, each run on a new instance. Checked: inputs untouched, nothing written
// past the block, finite output for finite input, finite output again within a second after
// non-finite input, the floating-point control state kept, and the same output whatever the
// block sizes and whether the buffers are shared.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "block_plans.h"
#include "cases.h"
#include "findings.h"
#include "float_control.h"
#include "plugin_under_test.h"

namespace zu::validate {

namespace {

constexpr int kBurstStart = 1024;
constexpr int kBurstFrames = 256;
constexpr int kRecoveryFrames = 44100;

enum class Input { noise, silence, fullScale, eight, denormals, nanBurst, infBurst };
constexpr Input kInputs[] = {Input::noise,     Input::silence,  Input::fullScale, Input::eight,
                             Input::denormals, Input::nanBurst, Input::infBurst};

const char* inputName(Input input) {
    switch (input) {
    case Input::noise:
        return "noise";
    case Input::silence:
        return "silence";
    case Input::fullScale:
        return "full scale";
    case Input::eight:
        return "±8";
    case Input::denormals:
        return "denormals";
    case Input::nanBurst:
        return "NaN burst";
    case Input::infBurst:
        return "±Inf burst";
    }
    return "";
}

bool isBurst(Input input) {
    return input == Input::nanBurst || input == Input::infBurst;
}

using Signal = std::vector<std::vector<float>>;

Signal makeSignal(Input input, int channels, int frames, std::uint32_t seed) {
    std::mt19937 random(seed + static_cast<std::uint32_t>(input));
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    std::uniform_int_distribution<int> sign(0, 1);
    Signal signal(static_cast<std::size_t>(channels > 0 ? channels : 0),
                  std::vector<float>(static_cast<std::size_t>(frames)));
    for (auto& channel : signal)
        for (int i = 0; i < frames; ++i) {
            float& x = channel[static_cast<std::size_t>(i)];
            switch (input) {
            case Input::silence:
                x = 0.0f;
                break;
            case Input::fullScale:
                x = sign(random) ? 1.0f : -1.0f;
                break;
            case Input::eight:
                x = 8.0f * noise(random);
                break;
            case Input::denormals:
                x = noise(random) * std::numeric_limits<float>::min() * 0.5f;
                break;
            default:
                x = noise(random) * 0.5f;
                break;
            }
            if (isBurst(input) && i >= kBurstStart && i < kBurstStart + kBurstFrames) {
                if (input == Input::nanBurst)
                    x = std::numeric_limits<float>::quiet_NaN();
                else
                    x = (i % 2 ? 1.0f : -1.0f) * std::numeric_limits<float>::infinity();
            }
        }
    return signal;
}

bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

struct Run {
    float rate;
    Input input;
    bool adding;
    bool inPlace;
    int plan;

    std::string name() const {
        return std::string(adding ? "process" : "processReplacing") + ", " + rateText(rate) + ", " +
               planName(plan) + ", " + inputName(input) + ", " +
               (inPlace ? "in place" : "separate buffers");
    }
};

class Grid {
public:
    Grid(CaseContext& context, PluginUnderTest& plugin) : context(context), plugin(plugin) {}

    // The output of one run, every check made on the way.
    Signal run(const Run& r, const Signal& signal) {
        context.step(r.name());
        auto instance = plugin.started(r.rate, kMaxBlock);
        const AEffect& record = instance->record();
        const int whole = static_cast<int>(signal.empty() ? 0 : signal[0].size());
        const int frames = framesFor(r.plan, whole);
        const int channels = std::max(record.numInputs, record.numOutputs);
        Channels in(r.inPlace ? channels : record.numInputs, kMaxBlock);
        Channels out(record.numOutputs, kMaxBlock);
        Signal output(static_cast<std::size_t>(record.numOutputs),
                      std::vector<float>(static_cast<std::size_t>(frames)));
        int at = 0;
        for (const int size : blockSizes(r.plan, frames, blockSeed)) {
            in.setFrames(size);
            out.setFrames(size);
            for (int c = 0; c < in.count(); ++c)
                for (int i = 0; i < size; ++i)
                    in.channel(c)[i] =
                        c < record.numInputs ? signal[static_cast<std::size_t>(c)][at + i] : 0.0f;
            for (int c = 0; c < out.count(); ++c)
                std::fill_n(out.channel(c), size, 0.0f);
            Channels& target = r.inPlace ? in : out;
            const std::uint64_t control = floatControlState();
            if (r.adding)
                instance->process(in.at(0), target.at(0), size);
            else
                instance->processReplacing(in.at(0), target.at(0), size);
            context.count("blocks", 1);
            const std::string where = r.name() + ", frame " + std::to_string(at);
            if (floatControlState() != control)
                findings.add("the floating-point control state changed by the call", where);
            if (in.damagedGuard() >= 0 || out.damagedGuard() >= 0)
                findings.add("samples written past the block", where);
            if (!r.inPlace)
                for (int c = 0; c < record.numInputs; ++c)
                    for (int i = 0; i < size; ++i)
                        if (!sameBits(in.channel(c)[i],
                                      signal[static_cast<std::size_t>(c)][at + i])) {
                            findings.add("input changed", where);
                            c = record.numInputs;
                            break;
                        }
            for (int c = 0; c < record.numOutputs; ++c)
                std::copy_n(target.channel(c), size,
                            output[static_cast<std::size_t>(c)].begin() + at);
            at += size;
        }
        if (isBurst(r.input) && frames < whole) return output;
        const int checkedFrom = isBurst(r.input) ? frames - kMaxBlock : 0;
        for (int c = 0; c < record.numOutputs; ++c)
            for (int i = checkedFrom; i < frames; ++i)
                if (!std::isfinite(
                        output[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)])) {
                    findings.add(
                        isBurst(r.input)
                            ? "output not finite again within a second after non-finite input"
                            : "output not finite for finite input",
                        r.name() + ", frame " + std::to_string(i));
                    c = record.numOutputs;
                    break;
                }
        return output;
    }

    void compare(const Signal& reference, const Signal& output, const Run& r, bool planDiffers) {
        long first = -1;
        double largest = 0.0;
        for (std::size_t c = 0; c < reference.size(); ++c)
            for (std::size_t i = 0; i < std::min(reference[c].size(), output[c].size()); ++i)
                if (!sameBits(reference[c][i], output[c][i])) {
                    if (first < 0 || static_cast<long>(i) < first) first = static_cast<long>(i);
                    largest = std::max(
                        largest, std::fabs(static_cast<double>(reference[c][i]) - output[c][i]));
                }
        if (first < 0) return;
        char difference[32];
        std::snprintf(difference, sizeof difference, "%.3g", largest);
        const std::string where =
            r.name() + ", frame " + std::to_string(first) + ", largest difference " + difference;
        if (!planDiffers)
            findings.add("in-place output differs from separate buffers'", where);
        else
            blockDependence.add("output depends on the block sizes", where);
    }

    CaseContext& context;
    PluginUnderTest& plugin;
    // The random block sizes: the same in every run.
    std::uint32_t blockSeed = static_cast<std::uint32_t>(context.random());
    Findings findings;
    Findings blockDependence;
};

} // namespace

void processingCase(CaseContext& context) {
    PluginUnderTest plugin(context);
    const int s = context.options.strictness;
    std::vector<float> rates = usualRates(s);
    if (s >= 2)
        for (const float hostile : {0.0f, -44100.0f, std::numeric_limits<float>::quiet_NaN()})
            rates.push_back(hostile);
    const int finiteFrames = 512 * s + kMaxBlock;
    const int burstFrames = kBurstStart + kBurstFrames + kRecoveryFrames + kMaxBlock;

    auto probe = plugin.create();
    const AEffect& record = probe->record();
    const bool hasAdding = record.process != nullptr;
    const bool hasReplacing = record.processReplacing != nullptr;
    const int inputs = record.numInputs;
    probe.reset();

    Grid grid(context, plugin);
    for (const float rate : rates)
        for (const Input input : kInputs) {
            const Signal signal = makeSignal(
                input, inputs, isBurst(input) ? burstFrames : finiteFrames, context.options.seed);
            for (const bool adding : {false, true}) {
                if (adding ? !hasAdding : !hasReplacing) continue;
                Signal reference;
                for (const int plan : kBlockPlans) {
                    const Signal separate = grid.run({rate, input, adding, false, plan}, signal);
                    if (reference.empty())
                        reference = separate;
                    else
                        grid.compare(reference, separate, {rate, input, adding, false, plan}, true);
                    const Signal shared = grid.run({rate, input, adding, true, plan}, signal);
                    // Adding in place adds the input too: not comparable.
                    if (!adding)
                        grid.compare(separate, shared, {rate, input, adding, true, plan}, false);
                }
            }
        }
    grid.findings.report(context);
    grid.blockDependence.report(context, context.options.blockDependent);
}

} // namespace zu::validate
