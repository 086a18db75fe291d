/*
 * Streams a sound file through one plug-in instance, or through two for a mono-in, mono-out
 * plug-in, in blocks of the plan's size. Per ChannelFeed, the two chosen input channels are copied
 * into the plug-in's input buffers. After the input ends, blocks of silence supply the tail and
 * latency frames. The first latency frames of the output are dropped, and the remaining frames are
 * written as stereo floats or as dithered integers. Every buffer is allocated once before the
 * loop, so memory does not grow with the length of the file.
 */
#include "file_render.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "quantiser.h"

namespace zu::host {

namespace {

// One buffer per plug-in channel, at least two.
struct Buses {
    // A negative count counts as 0, and there are never fewer than 2 buffers: a count of 1 gives 2
    // and a count of 6 gives 6. This lets later code use buffers 0 and 1 of any Buses. Pointers
    // are taken only after every inner vector is built, so none of them moves afterwards.
    Buses(VstInt32 count, std::size_t frames)
        : samples(std::max<std::size_t>(static_cast<std::size_t>(std::max(count, 0)), 2),
                  std::vector<float>(frames)) {
        for (auto& channel : samples)
            pointers.push_back(channel.data());
    }
    std::vector<std::vector<float>> samples;
    std::vector<float*> pointers;
};

} // namespace

ChannelFeed channelFeed(VstInt32 inputs, VstInt32 outputs) {
    // Example: 0 inputs gives none; 1 input and 1 output gives perChannel; 1 input and 2 outputs
    // gives mean; 2 or more inputs give stereo.
    if (inputs <= 0) return ChannelFeed::none;
    if (inputs == 1) return outputs == 1 ? ChannelFeed::perChannel : ChannelFeed::mean;
    return ChannelFeed::stereo;
}

FileRenderResult renderFile(PluginInstance& instance, PluginInstance* rightInstance,
                            SoundFileReader& input, SoundFileWriter& output,
                            const FileRenderPlan& plan, const FileRenderProgress& progress) {
    const auto block = static_cast<std::size_t>(plan.blockSize);
    const std::size_t channels = input.channels();
    const ChannelFeed feed = channelFeed(instance.record().numInputs, instance.record().numOutputs);
    std::vector<float> interleavedIn(block * channels);
    Buses inputs(instance.record().numInputs, block);
    Buses outputs(instance.record().numOutputs, block);
    // Built whatever the feed, with at least two buffers, so that the silence fill below can
    // always run over them.
    Buses rightInputs(feed == ChannelFeed::perChannel ? 1 : 0, block);
    Buses rightOutputs(feed == ChannelFeed::perChannel ? 1 : 0, block);
    const float* leftOut = outputs.samples[0].data();
    // With perChannel, the right side comes from the second instance; with two or more outputs,
    // from output 2; with a single output, that output is written to both sides.
    const float* rightOut = feed == ChannelFeed::perChannel    ? rightOutputs.samples[0].data()
                            : instance.record().numOutputs > 1 ? outputs.samples[1].data()
                                                               : leftOut;
    std::vector<float> interleavedFloat(plan.ditherBits == 0 ? block * 2 : 0);
    std::vector<std::int32_t> interleavedInt(plan.ditherBits != 0 ? block * 2 : 0);
    // Built even for float output, so that its clipped count can be read at the end.
    Quantiser quantiser(plan.ditherBits != 0 ? plan.ditherBits : 16, plan.dither);

    FileRenderResult result;
    std::uint64_t processed = 0;
    // With latency 64 and tail 1000, 1064 silent frames follow the input and the first 64 output
    // frames are dropped, so the frames written equal the frames read plus 1000.
    std::uint64_t extra = plan.tailFrames + plan.latencyFrames; // silent frames still to render
    std::uint64_t toDrop = plan.latencyFrames;
    bool inputEnded = false;
    while (true) {
        std::size_t frames = 0;
        if (!inputEnded) {
            frames = input.read(interleavedIn.data(), block);
            // A short block marks the end. If the file is an exact multiple of the block size, the
            // next read returns 0 and ends the input then.
            inputEnded = frames < block;
            result.framesRead += frames;
        }
        const std::size_t silent = static_cast<std::size_t>(
            std::min<std::uint64_t>(extra, static_cast<std::uint64_t>(block - frames)));
        for (std::size_t i = 0; i < frames; ++i) {
            const float left = interleavedIn[i * channels + plan.leftChannel];
            const float right = interleavedIn[i * channels + plan.rightChannel];
            switch (feed) {
            // Inputs past the second keep the zeros they were built with.
            case ChannelFeed::stereo:
                inputs.samples[0][i] = left;
                inputs.samples[1][i] = right;
                break;
            case ChannelFeed::perChannel:
                inputs.samples[0][i] = left;
                rightInputs.samples[0][i] = right;
                break;
            case ChannelFeed::mean:
                inputs.samples[0][i] = 0.5f * (left + right);
                break;
            case ChannelFeed::none:
                break;
            }
        }
        if (inputEnded) {
            // Zeros start right after the last input frame, so the silence follows the sound
            // within the same block.
            for (auto* buses : {&inputs, &rightInputs})
                for (std::size_t c = 0; c < 2; ++c)
                    std::fill_n(buses->samples[c].begin() + static_cast<std::ptrdiff_t>(frames),
                                silent, 0.0f);
            extra -= silent;
            frames += silent;
        }
        // Reached once the input has ended and no silent frames are left.
        if (frames == 0) break;
        if (progress) progress(processed);
        instance.processReplacing(inputs.pointers.data(), outputs.pointers.data(),
                                  static_cast<VstInt32>(frames));
        if (rightInstance != nullptr)
            rightInstance->processReplacing(rightInputs.pointers.data(),
                                            rightOutputs.pointers.data(),
                                            static_cast<VstInt32>(frames));
        processed += frames;

        // Dropping can span blocks. With latency 700 and block 512, the first block keeps 0 frames
        // and the second drops 188.
        const std::size_t skip = static_cast<std::size_t>(std::min<std::uint64_t>(toDrop, frames));
        toDrop -= skip;
        const std::size_t kept = frames - skip;
        const float* left = leftOut + skip;
        const float* right = rightOut + skip;
        if (plan.ditherBits != 0) {
            // Not-a-number and infinities become silence, never full-scale samples.
            const auto quantised = [&](float sample) {
                if (std::isfinite(sample)) return quantiser(sample);
                ++result.nonFiniteSamples;
                return std::int32_t{0};
            };
            for (std::size_t i = 0; i < kept; ++i) {
                interleavedInt[2 * i] = quantised(left[i]);
                interleavedInt[2 * i + 1] = quantised(right[i]);
            }
            output.write(interleavedInt.data(), kept);
        } else {
            for (std::size_t i = 0; i < kept; ++i) {
                interleavedFloat[2 * i] = left[i];
                interleavedFloat[2 * i + 1] = right[i];
                // Float output keeps non-finite values as they are; they are only counted.
                result.nonFiniteSamples += !std::isfinite(left[i]) + !std::isfinite(right[i]);
            }
            output.write(interleavedFloat.data(), kept);
        }
        result.framesWritten += kept;
    }
    // The last report gives the total, including the silent frames.
    if (progress) progress(processed);
    result.clippedSamples = quantiser.clipped();
    return result;
}

} // namespace zu::host
