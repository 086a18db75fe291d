// The wave changer: delays the signal by 1102 samples and, while it waits in the delay line,
// replaces each half-wave between zero crossings by a synthetic wave of the same length and
// peak, mixed with the input and scaled by the output volume.
#pragma once

#include <cstdint>
#include <memory>

#include "instruction_set.h"
#include "program_effect.h"
#include "short_waves.h"
#include "tarvel2_parameters.h"
#include "wave_stage.h"

class Tarvel2 : public zu::ProgramEffect<Tarvel2, zu::tarvel::Parameters> {
public:
    // Segment start before the first half-wave.
    static constexpr std::int32_t kNoSegment = 9999;

    Tarvel2();
    ~Tarvel2();
    Tarvel2(const Tarvel2&) = delete;
    Tarvel2& operator=(const Tarvel2&) = delete;

    // Silences both delay lines and forgets any half-wave in progress.
    void suspend();

private:
    friend Base;

    // Any thread; the processing picks a change up at its next block.
    void deriveParameter(std::int32_t index, float value);
    // The audio thread: runs `processFrames` as compiled for the instruction set chosen at load
    // time.
    template <bool Adding> void run(float** inputs, float** outputs, std::int32_t sampleFrames);
    template <bool Adding> void runAvx2(float** inputs, float** outputs, std::int32_t sampleFrames);
    // Wide: eight lanes where they are one register.
    template <bool Adding, bool Wide>
    void processFrames(float** inputs, float** outputs, std::int32_t sampleFrames);

    const zu::tarvel::InstructionSet instructionSet = zu::tarvel::runningInstructionSet();

    std::unique_ptr<float[]> delayLineL;
    std::unique_ptr<float[]> delayLineR;
    std::int32_t delaySamples = 0;
    // Whole number of steps, 0 to 100, derived from kTranspose.
    Relaxed<float> transposeSteps{0.0f};
    // Largest input magnitude since the last accepted crossing, per channel.
    float peakL = 0.0f;
    float peakR = 0.0f;
    // Shape 0 to 6, derived from kWaveform.
    Relaxed<std::int32_t> waveformIndex{0};
    // Shortest accepted half-wave, 1 to 1000 samples, derived from kThreshold.
    Relaxed<std::int32_t> thresholdSamples{0};
    // Ring positions; the read position is always the one after the write position.
    std::int32_t writePosL = 0;
    std::int32_t writePosR = 0;
    std::int32_t readPosL = 1;
    std::int32_t readPosR = 1;
    std::int32_t segmentStartL = kNoSegment;
    std::int32_t segmentStartR = kNoSegment;
    // 0 undetermined, 1 in a positive half-wave, 2 in a negative one.
    std::int32_t polarityL = 0;
    std::int32_t polarityR = 0;
    // The long half-wave of each channel whose synthesis is still to finish; audio thread only.
    zu::tarvel::Pending pendingL;
    zu::tarvel::Pending pendingR;
    // Frames for which the ring may still hold the denormal samples of half-waves near the
    // smallest normal level; audio thread only.
    std::int32_t exactReadsLeft = 0;
    // Short half-waves of the chunk in progress, blended at its end; audio thread only.
    zu::tarvel::WaveStage stage;
    // Shape values of short half-waves and of recent longer ones, for the settings of the last
    // block; audio thread only.
    zu::tarvel::ShortWaves shortWaves;
};
