// Which 25 ms of a rendering the demo's picture shows zoomed in.
#pragma once

#include <cstddef>

#include "stereo_signal.h"

namespace zu::demo {

struct ZoomSpan {
    std::size_t from = 0;  // first frame of the input shown
    std::size_t count = 0; // frames shown
    std::size_t lag = 0;   // frames the output lags the input: it is shown from from + lag
};

// The 25 ms nearest the middle of the input in which both channels of the output sound: the
// quieter one at least half as loud (in mean square) as in the best stretch within a second of
// the middle. A stretch where one channel is silent (a tremolo's gap) is passed over. The output
// is taken to lag the input by the gap between their first sounding samples when it agrees
// better with the input at that shift than unshifted; else by 0.
ZoomSpan chooseZoomSpan(const host::StereoSignal& input, const host::StereoSignal& output,
                        int sampleRate);

} // namespace zu::demo
