#include "tremolo.h"

#include <cmath>
#include <cstring>
#include <type_traits>

#include "float_bits.h"
#include "lfo_shape.h"
#include "vu_meter.h"

namespace {

// The phase advance per frame for one cycle (a phase travel of 2) at `hz`, kept within 0..2 so
// that the phase stays within -1..1 whatever rate the host sets: an advance of 2 or more is
// taken modulo 2 (a whole cycle per frame shows as none, as when sampling the LFO), a negative
// rate counts as positive, and a zero or non-finite rate stops the LFO.
float lfoPhaseStep(float hz, float sampleRate) {
    const double step = static_cast<double>(hz) / (static_cast<double>(sampleRate) * 0.5);
    if (!std::isfinite(step)) return 0.0f;
    const float wrapped = static_cast<float>(std::fmod(std::fabs(step), 2.0));
    return wrapped < 2.0f ? wrapped : 0.0f;
}

// One channel at a time, so that the compiler need not fear that the two outputs overlap.
template <bool Adding, class Count> void writeOut(float* out, const float* y, Count frames) {
    for (std::int32_t j = 0; j < frames; ++j) {
        if constexpr (Adding)
            out[j] += y[j];
        else
            out[j] = y[j];
    }
}

} // namespace

Tremolo::Tremolo()
    : waveformIndex(0), stereoIndex(0), frequencyHz(0.0f), phase(-1.0f), phaseStep(0.0f) {
    setProgram(0);
}

void Tremolo::deriveParameter(std::int32_t index, float value) {
    const zu::Parameter& parameter = kParameters[index];
    switch (index) {
    case kFrequency:
        frequencyHz = parameter.toUnits(value);
        phaseStep = lfoPhaseStep(frequencyHz, getSampleRate());
        break;
    case kWaveform:
        waveformIndex = static_cast<std::int32_t>(parameter.toUnits(value));
        break;
    case kStereo:
        stereoIndex = static_cast<std::int32_t>(parameter.toUnits(value));
        break;
    default:
        break;
    }
}

void Tremolo::suspend() {
    phase = -1.0f;
}

// Every kGainInterval frames the gains come from the phase before that frame's advance; the
// phase itself moves on every frame and carries over to the next call.
template <bool Adding>
void Tremolo::run(float** inputs, float** outputs, std::int32_t sampleFrames) {
    const float step = phaseStep;
    const float dep = values[kDepth];
    const std::int32_t shape = waveformIndex;
    const bool inverse = stereoIndex != 0;
    const float edge = static_cast<float>(0.02 * static_cast<double>(frequencyHz));
    float p = phase;
    const float* in0 = inputs[0];
    const float* in1 = inputs[1];
    float* out0 = outputs[0];
    float* out1 = outputs[1];
    // The peak of each frame position within a stretch, so that full stretches vectorise.
    float peaks[kGainInterval] = {};

    // One stretch of frames with held gains. A full stretch has a constant length, which lets
    // the compiler turn the gain, peak and output loops into vector code. Its inputs are all
    // read before any output is written, so the buffers may be the same.
    auto stretch = [&](std::int32_t start, auto frames, float gainL, float gainR) {
        for (std::int32_t j = 0; j < frames; ++j) {
            p = p + step;
            if (p > 1.0f) p = p - 2.0f;
        }
        float y0[kGainInterval];
        float y1[kGainInterval];
        for (std::int32_t j = 0; j < frames; ++j) {
            y0[j] = zu::withoutDenormal(in0[start + j]) * gainL;
            y1[j] = zu::withoutDenormal(in1[start + j]) * gainR;
        }
        for (std::int32_t j = 0; j < frames; ++j)
            peaks[j] = zu::peakOf(peaks[j], y0[j], y1[j]);
        writeOut<Adding>(out0 + start, y0, frames);
        writeOut<Adding>(out1 + start, y1, frames);
    };

    for (std::int32_t start = 0; start < sampleFrames; start += kGainInterval) {
        const float m = lfoShape(shape, p, edge);
        const float g = (m - 1.0f) * 0.5f;
        const float gainL = 1.0f + g * dep;
        const float gainR = inverse ? 1.0f - (1.0f + g) * dep : gainL;
        if (sampleFrames - start >= kGainInterval)
            stretch(start, std::integral_constant<std::int32_t, kGainInterval>{}, gainL, gainR);
        else
            stretch(start, sampleFrames - start, gainL, gainR);
    }
    phase = p;
    float peak = 0.0f;
    for (const float level : peaks)
        peak = level > peak ? level : peak;
    zu::feedVu(vu, peak);
}

template void Tremolo::run<true>(float** inputs, float** outputs, std::int32_t sampleFrames);
template void Tremolo::run<false>(float** inputs, float** outputs, std::int32_t sampleFrames);
