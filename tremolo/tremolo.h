// Stereo tremolo: an LFO of 0.01 to 20 Hz in seven shapes moves the level between full and
// 1 - depth; in Inverse mode the right channel moves against the left.
#pragma once

#include <cstdint>

#include "program_effect.h"
#include "tremolo_program.h"

class Tremolo : public ProgramEffect<Tremolo, TremoloProgram, 4> {
public:
    enum : VstInt32 { kFrequency, kDepth, kWaveform, kStereo };
    // The gain is recomputed once every this many frames and held in between.
    static constexpr VstInt32 kGainInterval = 8;

    explicit Tremolo(audioMasterCallback audioMaster);
    ~Tremolo() override;

    void getParameterDisplay(VstInt32 index, char* text) override;
    void suspend() override;

private:
    friend Base;
    static const zu::ParameterText kParameterTexts[kNumParams];
    static constexpr float TremoloProgram::*kProgramFields[kNumParams] = {
        &TremoloProgram::frequency, &TremoloProgram::depth, &TremoloProgram::waveform,
        &TremoloProgram::stereo};

    void deriveParameter(VstInt32 index, float value);
    template <bool Adding> void run(float** inputs, float** outputs, VstInt32 sampleFrames);

    Relaxed<std::int32_t> waveformIndex;
    Relaxed<std::int32_t> stereoIndex;
    Relaxed<float> frequencyHz;
    Relaxed<float> phase;
    Relaxed<float> phaseStep;
};
