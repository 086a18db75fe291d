#include "zoom_span.h"

#include <algorithm>
#include <vector>

namespace zu::demo {

namespace {

std::size_t firstSound(const std::vector<float>& samples) {
    const auto found =
        std::find_if(samples.begin(), samples.end(), [](float v) { return v != 0.0f; });
    return static_cast<std::size_t>(found - samples.begin());
}

// Agreement of the output, shifted back by `lag`, with the input over a second from `from`.
double agreement(const std::vector<float>& input, const std::vector<float>& output,
                 std::size_t from, std::size_t lag, int sampleRate) {
    double sum = 0.0;
    const auto to = from + static_cast<std::size_t>(sampleRate);
    for (std::size_t i = from; i < to && i + lag < output.size() && i < input.size(); ++i)
        sum += static_cast<double>(input[i]) * output[i + lag];
    return sum;
}

// How many samples the output lags the input (an effect whose output merely starts late, like
// a sample-and-hold, keeps 0).
std::size_t outputLag(const std::vector<float>& input, const std::vector<float>& output,
                      std::size_t from, int sampleRate) {
    const std::size_t in = firstSound(input);
    const std::size_t out = firstSound(output);
    if (out <= in || out == output.size()) return 0;
    const std::size_t lag = out - in;
    return agreement(input, output, from, lag, sampleRate) >
                   agreement(input, output, from, 0, sampleRate)
               ? lag
               : 0;
}

double meanSquare(const std::vector<float>& samples, std::size_t from, std::size_t count) {
    double sum = 0.0;
    const std::size_t to = std::min(from + count, samples.size());
    for (std::size_t i = from; i < to; ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    return to > from ? sum / static_cast<double>(to - from) : 0.0;
}

} // namespace

ZoomSpan chooseZoomSpan(const host::StereoSignal& input, const host::StereoSignal& output,
                        int sampleRate) {
    ZoomSpan span;
    span.count = static_cast<std::size_t>(sampleRate / 40);
    const std::size_t middle = input.frames() > span.count ? (input.frames() - span.count) / 2 : 0;
    span.lag = outputLag(input.left, output.left, middle, sampleRate);
    span.from = middle;

    // Starts half a span apart, nearest the middle first, within a second of it.
    std::vector<std::size_t> starts{middle};
    const std::size_t step = std::max<std::size_t>(span.count / 2, 1);
    const std::size_t last = input.frames() > span.count ? input.frames() - span.count : 0;
    for (std::size_t away = step; away <= static_cast<std::size_t>(sampleRate); away += step) {
        if (middle + away <= last) starts.push_back(middle + away);
        if (away <= middle) starts.push_back(middle - away);
    }
    // Each start's sound: the mean square of the quieter output channel.
    std::vector<double> quieter;
    for (const std::size_t start : starts)
        quieter.push_back(std::min(meanSquare(output.left, start + span.lag, span.count),
                                   meanSquare(output.right, start + span.lag, span.count)));
    const double best = *std::max_element(quieter.begin(), quieter.end());
    for (std::size_t i = 0; i < starts.size(); ++i)
        if (quieter[i] >= best / 2) {
            span.from = starts[i];
            break;
        }
    return span;
}

} // namespace zu::demo
