/*
 * Runs each routine over every rate and input kind, with each block plan, on separate buffers and,
 * where the routine allows it, in place. For each combination, runProcessingGrid makes a
 * deterministic signal. Grid::run starts a new instance, feeds it block by block from two
 * alternating buffer sets, checks every call, and returns the whole output. The first plan's
 * output becomes the reference that later plans are compared against. An in-place run is compared
 * with the separate run of the same plan. Problems go into two Findings and are reported once at
 * the end, block dependence under its own option.
 */
#include "processing_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>

#include "block_plans.h"
#include "findings.h"
#include "float_control.h"
#include "plugin_under_test.h"

namespace zu::validate {

namespace {

// The burst covers frames 1024 to 1279. It is followed by 44100 recovery frames, a second at 44100
// Hz.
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

// Adding the input kind to the seed gives each kind its own stream, repeated exactly for every
// routine and plan. The channels draw one after another from a single generator, so they differ
// from each other.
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
                // The smallest normal float times a factor of at most 0.5 gives subnormal values,
                // or zero.
                x = noise(random) * std::numeric_limits<float>::min() * 0.5f;
                break;
            default:
                x = noise(random) * 0.5f;
                break;
            }
            // A burst replaces half-scale noise inside the burst window. Infinities alternate by
            // frame: odd frames get +Inf, even frames −Inf.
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
    // Any two NaNs count as the same, whatever their payloads, but +0 and −0 differ.
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

struct Run {
    const GridRoutine* routine;
    float rate;
    Input input;
    bool inPlace;
    int plan;

    std::string name() const {
        return routine->name + ", " + rateText(rate) + ", " + planName(plan) + ", " +
               inputName(input) + ", " + (inPlace ? "in place" : "separate buffers");
    }
};

// Samples a routine that replaces its output never leaves: a signalling NaN of its own.
constexpr std::uint32_t kUnwrittenBits = 0x7FA0BEEF;

bool unwritten(float x) {
    std::uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits == kUnwrittenBits;
}

// The input and output buffers of one call; two sets take turns, so that each call gets other
// buffers than the one before.
struct Buffers {
    Buffers(const GridRoutine& routine, bool inPlace, int maxBlock)
        : in(inPlace ? std::max(routine.inputs, routine.outputs) : routine.inputs, maxBlock),
          out(routine.outputs, maxBlock) {}
    Channels in;
    Channels out;
};

class Grid {
public:
    Grid(CaseContext& context, int maxBlock) : context(context), maxBlock(maxBlock) {}

    // The output of one run over `whole` frames of the signal (which has no channels for a
    // plug-in without inputs), every check made on the way.
    Signal run(GridRoutine& routine, const Run& r, const Signal& signal, int whole) {
        context.step(r.name());
        routine.start(r.rate, maxBlock);
        const int frames = framesFor(r.plan, whole);
        Buffers sets[2] = {{routine, r.inPlace, maxBlock}, {routine, r.inPlace, maxBlock}};
        float unwrittenValue;
        std::memcpy(&unwrittenValue, &kUnwrittenBits, sizeof unwrittenValue);
        // Adding routines sum into what the output holds, and in place the output starts as the
        // input, so the unwritten marker is used only for replacing routines on separate buffers.
        const bool checkWritten = !routine.adding && !r.inPlace;
        Signal output(static_cast<std::size_t>(routine.outputs),
                      std::vector<float>(static_cast<std::size_t>(frames)));
        int at = 0;
        int call = 0;
        for (const int size : blockSizes(r.plan, frames, blockSeed)) {
            // Alternating the two sets gives each call other buffers than the call before it.
            Buffers& set = sets[call++ % 2];
            Channels& in = set.in;
            Channels& out = set.out;
            // Moves the guards to just after this block's size, so any write past the block lands
            // on a guard.
            in.setFrames(size);
            out.setFrames(size);
            for (int c = 0; c < in.count(); ++c)
                for (int i = 0; i < size; ++i)
                    in.channel(c)[i] =
                        c < routine.inputs ? signal[static_cast<std::size_t>(c)][at + i] : 0.0f;
            for (int c = 0; c < out.count(); ++c)
                std::fill_n(out.channel(c), size, checkWritten ? unwrittenValue : 0.0f);
            Channels& target = r.inPlace ? in : out;
            // The state is read right before the call, so only a change made during the call is
            // reported.
            const std::uint64_t control = floatControlState();
            routine.process(in.at(0), target.at(0), size);
            context.count("blocks", 1);
            const std::string where = r.name() + ", frame " + std::to_string(at);
            if (floatControlState() != control)
                findings.add("the floating-point control state changed by the call", where);
            if (in.damagedGuard() >= 0 || out.damagedGuard() >= 0)
                findings.add("samples written past the block", where);
            if (!r.inPlace)
                for (int c = 0; c < routine.inputs; ++c)
                    for (int i = 0; i < size; ++i)
                        if (!sameBits(in.channel(c)[i],
                                      signal[static_cast<std::size_t>(c)][at + i])) {
                            findings.add("input changed", where);
                            // Setting c ends the outer loop too, so each block gives at most one
                            // "input changed" finding.
                            c = routine.inputs;
                            break;
                        }
            if (checkWritten)
                for (int c = 0; c < routine.outputs; ++c)
                    if (std::any_of(out.channel(c), out.channel(c) + size, unwritten)) {
                        findings.add("output samples left unwritten", where);
                        break;
                    }
            for (int c = 0; c < routine.outputs; ++c)
                std::copy_n(target.channel(c), size,
                            output[static_cast<std::size_t>(c)].begin() + at);
            at += size;
        }
        // A burst run whose plan covers fewer frames than the whole signal may end before the
        // recovery second is over, so it gets no finiteness check.
        if (isBurst(r.input) && frames < whole) return output;
        // After a burst, only the last maxBlock frames must be finite. With maxBlock 4096,
        // burstFrames is 1024+256+44100+4096 = 49476, so the check starts at frame 45380, a second
        // after the burst ends.
        const int checkedFrom = isBurst(r.input) ? std::max(0, frames - maxBlock) : 0;
        for (int c = 0; c < routine.outputs; ++c)
            for (int i = checkedFrom; i < frames; ++i)
                if (!std::isfinite(
                        output[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)])) {
                    findings.add(
                        isBurst(r.input)
                            ? "output not finite again within a second after non-finite input"
                            : "output not finite for finite input",
                        r.name() + ", frame " + std::to_string(i));
                    // One non-finite finding per run is enough; this ends both loops.
                    c = routine.outputs;
                    break;
                }
        return output;
    }

    // Records the earliest differing frame over all channels and the largest absolute difference.
    // A NaN against a number yields a NaN difference, which std::max leaves out of the largest
    // value.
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
    const int maxBlock;
    // The random block sizes: the same in every run.
    std::uint32_t blockSeed = static_cast<std::uint32_t>(context.random());
    Findings findings;
    // Kept apart from findings, so it can be reported under the blockDependent option.
    Findings blockDependence;
};

} // namespace

void runProcessingGrid(CaseContext& context, const std::vector<GridRoutine*>& routines,
                       const GridShape& shape) {
    const int s = context.options.strictness;
    // With strictness 2 and a maxBlock of 4096, finite runs cover 1024+4096 = 5120 frames.
    const int finiteFrames = 512 * s + shape.maxBlock;
    const int burstFrames = kBurstStart + kBurstFrames + kRecoveryFrames + shape.maxBlock;
    Grid grid(context, shape.maxBlock);
    for (const float rate : shape.rates)
        for (const Input input : kInputs)
            for (GridRoutine* routine : routines) {
                const int frames = isBurst(input) ? burstFrames : finiteFrames;
                const Signal signal =
                    makeSignal(input, routine->inputs, frames, context.options.seed);
                Signal reference;
                for (const int plan : shape.plans) {
                    const Run separate{routine, rate, input, false, plan};
                    const Signal apart = grid.run(*routine, separate, signal, frames);
                    // The first plan's separate-buffer output is the reference for all later plans
                    // of this rate, input and routine.
                    if (reference.empty())
                        reference = apart;
                    else
                        grid.compare(reference, apart, separate, true);
                    if (!routine->inPlace) continue;
                    const Run shared{routine, rate, input, true, plan};
                    const Signal together = grid.run(*routine, shared, signal, frames);
                    // Adding in place adds the input too: not comparable.
                    if (!routine->adding) grid.compare(apart, together, shared, false);
                }
            }
    grid.findings.report(context);
    grid.blockDependence.report(context, context.options.blockDependent);
}

} // namespace zu::validate
