/*
 * Sets up the wave changer. Construction allocates both channels' zeroed delay rings. Parameter
 * changes become the whole-number shape, step and threshold that the processing reads. Suspend
 * returns the ring positions and half-wave tracking to their starting state.
 */
#include "tarvel2.h"

#include <algorithm>

#include "floating_point.h"

Tarvel2::Tarvel2() {
    zu::setUpFloatingPoint();
    // Always the initial 44100 Hz here: 1102 samples, kept for the life of the effect.
    delaySamples = static_cast<std::int32_t>(getSampleRate() * 0.025);
    // One slot more than the delay: the processing reads the position just after the one it
    // writes, so each sample comes out delaySamples frames later.
    delayLineL.reset(new float[delaySamples + 1]());
    delayLineR.reset(new float[delaySamples + 1]());
    setProgram(0);
}

Tarvel2::~Tarvel2() {
    delayLineL.reset();
    delayLineR.reset();
    zu::setUpFloatingPoint();
}

void Tarvel2::deriveParameter(std::int32_t index, float value) {
    const float units = kParameters[index].toUnits(value);
    switch (index) {
    case kWaveform:
        waveformIndex = static_cast<std::int32_t>(units);
        break;
    case kTranspose:
        transposeSteps = units;
        break;
    case kThreshold:
        thresholdSamples = static_cast<std::int32_t>(units);
        break;
    default:
        break;
    }
}

void Tarvel2::suspend() {
    writePosL = writePosR = 0;
    // Read one past write, matching the ring layout that the processing keeps.
    readPosL = readPosR = 1;
    segmentStartL = segmentStartR = kNoSegment;
    polarityL = polarityR = 0;
    peakL = peakR = 0.0f;
    pendingL.pass.count = pendingR.pass.count = 0;
    std::fill_n(delayLineL.get(), delaySamples + 1, 0.0f);
    std::fill_n(delayLineR.get(), delaySamples + 1, 0.0f);
}
