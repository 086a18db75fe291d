#include "file_render.h"

#include <algorithm>
#include <vector>

#include "quantiser.h"

namespace zu::host {

namespace {

// One buffer per plug-in channel; the first two inputs get the file's chosen channels, any
// further inputs silence.
struct Buses {
    Buses(std::size_t count, std::size_t frames)
        : samples(std::max<std::size_t>(count, 2), std::vector<float>(frames)) {
        for (auto& channel : samples)
            pointers.push_back(channel.data());
    }
    std::vector<std::vector<float>> samples;
    std::vector<float*> pointers;
};

} // namespace

FileRenderResult renderFile(PluginInstance& instance, SoundFileReader& input,
                            SoundFileWriter& output, const FileRenderPlan& plan,
                            const FileRenderProgress& progress) {
    const auto block = static_cast<std::size_t>(plan.blockSize);
    const std::size_t channels = input.channels();
    std::vector<float> interleavedIn(block * channels);
    Buses inputs(static_cast<std::size_t>(std::max(instance.record().numInputs, 0)), block);
    Buses outputs(static_cast<std::size_t>(std::max(instance.record().numOutputs, 0)), block);
    const std::size_t rightOutput = instance.record().numOutputs > 1 ? 1 : 0;
    std::vector<float> interleavedFloat(plan.ditherBits == 0 ? block * 2 : 0);
    std::vector<std::int32_t> interleavedInt(plan.ditherBits != 0 ? block * 2 : 0);
    Quantiser quantiser(plan.ditherBits != 0 ? plan.ditherBits : 16, plan.dither);

    FileRenderResult result;
    std::uint64_t extra = plan.tailFrames + plan.latencyFrames; // silent frames still to render
    std::uint64_t toDrop = plan.latencyFrames;
    bool inputEnded = false;
    while (true) {
        std::size_t frames = 0;
        if (!inputEnded) {
            frames = input.read(interleavedIn.data(), block);
            inputEnded = frames < block;
            result.framesRead += frames;
            for (std::size_t i = 0; i < frames; ++i) {
                inputs.samples[0][i] = interleavedIn[i * channels + plan.leftChannel];
                inputs.samples[1][i] = interleavedIn[i * channels + plan.rightChannel];
            }
        }
        const std::size_t silent = static_cast<std::size_t>(
            std::min<std::uint64_t>(extra, static_cast<std::uint64_t>(block - frames)));
        if (inputEnded) {
            for (std::size_t c = 0; c < 2; ++c)
                std::fill_n(inputs.samples[c].begin() + static_cast<std::ptrdiff_t>(frames), silent,
                            0.0f);
            extra -= silent;
            frames += silent;
        }
        if (frames == 0) break;
        instance.processReplacing(inputs.pointers.data(), outputs.pointers.data(),
                                  static_cast<VstInt32>(frames));

        const std::size_t skip = static_cast<std::size_t>(std::min<std::uint64_t>(toDrop, frames));
        toDrop -= skip;
        const std::size_t kept = frames - skip;
        const float* left = outputs.samples[0].data() + skip;
        const float* right = outputs.samples[rightOutput].data() + skip;
        if (plan.ditherBits != 0) {
            for (std::size_t i = 0; i < kept; ++i) {
                interleavedInt[2 * i] = quantiser(left[i]);
                interleavedInt[2 * i + 1] = quantiser(right[i]);
            }
            output.write(interleavedInt.data(), kept);
        } else {
            for (std::size_t i = 0; i < kept; ++i) {
                interleavedFloat[2 * i] = left[i];
                interleavedFloat[2 * i + 1] = right[i];
            }
            output.write(interleavedFloat.data(), kept);
        }
        result.framesWritten += kept;
        if (progress) progress(result.framesWritten);
    }
    result.clippedSamples = quantiser.clipped();
    return result;
}

} // namespace zu::host
