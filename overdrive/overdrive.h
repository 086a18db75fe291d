// Symmetric soft-clipping distortion through a 32768-entry curve table, mixed with the dry signal.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "overdrive_parameters.h"
#include "program_effect.h"

class Overdrive : public zu::ProgramEffect<Overdrive, zu::overdrive::Parameters> {
public:
    static constexpr int kCurveSize = 32768;

    Overdrive();

    // Rebuilds the curve before the next block.
    void suspend();

private:
    friend Base;

    void deriveParameter(std::int32_t index, float value);
    template <bool Adding> void run(float** inputs, float** outputs, std::int32_t sampleFrames);
    void buildCurve(int exponent);

    std::unique_ptr<float[]> curve; // each entry c of the curve as 1 - c
    Relaxed<std::int32_t> driveLevel;
    // Set (released) after driveLevel is stored; the processing takes it with an exchange, so
    // that a change arriving at any moment leads to a build that sees its driveLevel.
    std::atomic<std::int16_t> curveDirty;
};
