// Stereo sample-rate and bit-depth reducer: captures both channels at 100..40000 Hz, quantises
// each capture to 2..16 bits, and outputs the captures held as steps or joined by straight lines.
#pragma once

#include <cstdint>

#include "lofi_parameters.h"
#include "program_effect.h"

class LoFi : public zu::ProgramEffect<LoFi, zu::lofi::Parameters> {
public:
    LoFi();

    // The next frame processed captures.
    void suspend();

private:
    friend Base;

    void deriveParameter(std::int32_t index, float value);
    template <bool Adding> void run(float** inputs, float** outputs, std::int32_t sampleFrames);

    Relaxed<std::int32_t> bitDepth;
    Relaxed<std::int32_t> rateHz;
    Relaxed<std::int32_t> interpolateOn;
    // Phase advance per frame, always within 0..1: a capture rate at or above the sample rate
    // captures on every frame, and the phase never runs away.
    Relaxed<float> holdStep;
    // Set by suspend: the next frame processed starts the phase at 1 and so captures.
    Relaxed<std::int32_t> captureRequested;
    // Processing state, touched by the processing routines only.
    float holdPhase;
    float holdLatest[2];
    float holdPrevious[2];
    float lerpPosition;
    float holdOutput[2]; // what each channel outputs until the next capture or line step
};
