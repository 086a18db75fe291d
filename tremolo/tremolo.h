// Stereo tremolo: an LFO of 0.01 to 20 Hz in seven shapes moves the level between full and
// 1 - depth; in Inverse mode the right channel moves against the left.
#pragma once

#include <cstdint>

#include "program_effect.h"
#include "tremolo_parameters.h"

class Tremolo : public zu::ProgramEffect<Tremolo, zu::tremolo::Parameters> {
public:
    // The gain is recomputed once every this many frames and held in between.
    static constexpr std::int32_t kGainInterval = 8;

    Tremolo();

    // Restarts the LFO at the top of its cycle.
    void suspend();

private:
    friend Base;

    void deriveParameter(std::int32_t index, float value);
    template <bool Adding> void run(float** inputs, float** outputs, std::int32_t sampleFrames);

    Relaxed<std::int32_t> waveformIndex;
    Relaxed<std::int32_t> stereoIndex;
    Relaxed<float> frequencyHz;
    Relaxed<float> phase;
    Relaxed<float> phaseStep;
};
