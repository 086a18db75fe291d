// A sound file through a plug-in, block by block at constant memory, into another sound file.
#pragma once

#include <cstdint>
#include <functional>

#include "audio_file.h"
#include "plugin_instance.h"

namespace zu::host {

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
};

// Called after each block with the frames written so far.
using FileRenderProgress = std::function<void(std::uint64_t framesWritten)>;

// Runs processReplacing over the input and the tail, writing the first two outputs of the
// plug-in as a stereo file. The instance must be started with the plan's block size.
FileRenderResult renderFile(PluginInstance& instance, SoundFileReader& input,
                            SoundFileWriter& output, const FileRenderPlan& plan,
                            const FileRenderProgress& progress = {});

} // namespace zu::host
