/*
 * Implements the lo-fi processing. deriveParameter turns each parameter value into whole units
 * and, for Rate, into a per-frame phase step. run copies the saved state into locals and walks the
 * frames. When the phase reaches 1, it captures and quantises both inputs; between captures it
 * holds or draws a line. It then writes the state back and feeds the block's peak to the VU meter.
 * suspend only sets a flag that run handles.
 */
#include "lofi.h"

#include "channel_pair.h"
#include "vu_meter.h"

namespace {

// Captures per frame. A sample rate at or below the capture rate (or not a number) captures on
// every frame.
float captureStep(std::int32_t captureHz, float sampleRate) {
    const float hz = static_cast<float>(captureHz);
    // 11025 Hz at 44100 Hz gives 0.25, so one capture every 4 frames. A NaN sample rate fails the
    // comparison and gives 1.
    return sampleRate > hz ? hz / sampleRate : 1.0f;
}

} // namespace

// A phase of 1 makes the first frame processed capture, whatever the step.
LoFi::LoFi()
    : bitDepth(0), rateHz(0), interpolateOn(0), holdStep(0.0f), captureRequested(0),
      holdPhase(1.0f), holdLatest{0.0f, 0.0f}, holdPrevious{0.0f, 0.0f},
      lerpPosition(0.0f), holdOutput{0.0f, 0.0f} {
    setProgram(0);
}

void LoFi::deriveParameter(std::int32_t index, float value) {
    const auto units = static_cast<std::int32_t>(kParameters[index].toUnits(value));
    switch (index) {
    case kBit:
        bitDepth = units;
        break;
    case kRate:
        rateHz = units;
        // Uses the sample rate at the time Rate is set.
        holdStep = captureStep(rateHz, getSampleRate());
        break;
    case kInterpolate:
        interpolateOn = units;
        break;
    default:
        break;
    }
}

void LoFi::suspend() {
    captureRequested = 1;
}

// Bit and Interpolate are taken once per call; Rate and suspend act from the next frame.
template <bool Adding> void LoFi::run(float** inputs, float** outputs, std::int32_t sampleFrames) {
    const Quantiser quantiser(bitDepth);
    const bool lerp = interpolateOn == 1;
    const float* in0 = inputs[0];
    const float* in1 = inputs[1];
    float* out0 = outputs[0];
    float* out1 = outputs[1];
    float phase = holdPhase;
    float t = lerpPosition;
    ChannelPair latest(holdLatest[0], holdLatest[1]);
    ChannelPair previous(holdPrevious[0], holdPrevious[1]);
    ChannelPair y(holdOutput[0], holdOutput[1]);
    ChannelPair peak;
    for (std::int32_t s = 0; s < sampleFrames; ++s) {
        if (captureRequested != 0) {
            captureRequested = 0;
            phase = 1.0f;
        }
        // Read on every frame, so a change of Rate takes effect within a block.
        const float step = holdStep;
        phase = phase + step;
        if (phase >= 1.0f) {
            // The output becomes the capture taken before this one, so held and line output both
            // run one capture behind. The line from previous to latest ends exactly where the next
            // held value starts.
            y = latest;
            previous = latest;
            latest = ChannelPair(in0[s], in1[s]).quantised(quantiser);
            phase = phase - 1.0f;
            // With step 0.25, the frames after a capture draw the line at t = 0.25, 0.5 and 0.75;
            // the next capture outputs latest itself.
            t = step;
        } else if (lerp) {
            // Past 1 only after Rate was lowered since the last capture: the line stops there.
            y = ChannelPair::line(previous, latest, t < 1.0f ? t : 1.0f);
            t = t + step;
        }
        // The peak is taken on the output, not the input, and NaN outputs do not raise it.
        peak = peak.withPeakOf(y);
        if constexpr (Adding)
            y.addTo(out0 + s, out1 + s);
        else
            y.store(out0 + s, out1 + s);
    }
    holdPhase = phase;
    lerpPosition = t;
    for (int c = 0; c < 2; ++c) {
        holdLatest[c] = latest[c];
        holdPrevious[c] = previous[c];
        holdOutput[c] = y[c];
    }
    zu::feedVu(vu, peak.largest());
}

template void LoFi::run<true>(float** inputs, float** outputs, std::int32_t sampleFrames);
template void LoFi::run<false>(float** inputs, float** outputs, std::int32_t sampleFrames);
