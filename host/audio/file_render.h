// A sound file through a plug-in, block by block at constant memory, into another sound file.
#pragma once

#include <cstdint>
#include <functional>

#include "audio_file.h"
#include "plugin_instance.h"

namespace zu::host {

// How the two chosen channels of the input reach a plug-in of the given channel counts, and how
// its outputs become the two channels of the output.
enum class ChannelFeed {
    stereo,     // left and right to inputs 1 and 2 (further inputs get silence)
    perChannel, // one input, one output: an instance for each channel
    mean,       // one input: the mean of left and right
    none,       // no inputs (an instrument): its output for the input's length
};
ChannelFeed channelFeed(VstInt32 inputs, VstInt32 outputs);

struct FileRenderPlan {
    std::size_t leftChannel = 0;     // channels of the input fed to the plug-in's two inputs
    std::size_t rightChannel = 1;    // (both 0 for a mono file)
    std::uint64_t tailFrames = 0;    // silence rendered after the input
    std::uint64_t latencyFrames = 0; // dropped from the start, rendered in addition at the end
    VstInt32 blockSize = 512;
    int ditherBits = 0; // 8 to 24: integer output of that depth (with dither); 0: float output
    bool dither = true;
};

struct FileRenderResult {
    std::uint64_t framesRead = 0;
    std::uint64_t framesWritten = 0;
    std::uint64_t clippedSamples = 0;
    std::uint64_t nonFiniteSamples = 0; // NaN or infinite; silence in integer output
};

// Called before each processing call with the frames the plug-in has processed so far, and once
// at the end with all of them.
using FileRenderProgress = std::function<void(std::uint64_t framesProcessed)>;

// Runs processReplacing over the input and the tail, writing the plug-in's first two outputs (its
// only one twice) as a stereo file. `instance` must be started with the plan's block size; for
// ChannelFeed::perChannel `rightInstance` is a second one, started alike, for the right channel.
FileRenderResult renderFile(PluginInstance& instance, PluginInstance* rightInstance,
                            SoundFileReader& input, SoundFileWriter& output,
                            const FileRenderPlan& plan, const FileRenderProgress& progress = {});

} // namespace zu::host
