// A PNG picture of a rendering: the input against the output, whole and zoomed in.
#pragma once

#include <string>

#include "stereo_signal.h"

namespace zu::demo {

constexpr int kPictureWidth = 1200;

// The picture's lanes from top to bottom: the whole input, the whole output, and 25 ms of both
// (see chooseZoomSpan). Each lane shows the left channel above the right.
enum class Lane { input, output, zoom };

// The pixel rows of one channel's strip in a lane; channel 0 is the left.
struct Strip {
    int top;
    int height;
};
Strip stripOf(Lane lane, int channel);

// Draws both channels of input and output. Throws std::runtime_error when the file cannot be
// written.
void drawWaveforms(const std::string& pngPath, const std::string& title,
                   const host::StereoSignal& input, const host::StereoSignal& output,
                   int sampleRate);

} // namespace zu::demo
