// Symmetric soft-clipping distortion through a 32768-entry curve table, mixed with the dry signal.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "overdrive_program.h"
#include "program_effect.h"

class Overdrive : public ProgramEffect<Overdrive, OverdriveProgram, 3> {
public:
    enum : VstInt32 { kDrive, kDepth, kVolume };
    static constexpr int kCurveSize = 32768;

    explicit Overdrive(audioMasterCallback audioMaster);
    ~Overdrive() override;

    void getParameterDisplay(VstInt32 index, char* text) override;
    void suspend() override;

private:
    friend Base;
    static const zu::ParameterText kParameterTexts[kNumParams];
    static constexpr float OverdriveProgram::*kProgramFields[kNumParams] = {
        &OverdriveProgram::drive, &OverdriveProgram::depth, &OverdriveProgram::volume};

    void deriveParameter(VstInt32 index, float value);
    template <bool Adding> void run(float** inputs, float** outputs, VstInt32 sampleFrames);
    void buildCurve(int exponent);

    std::unique_ptr<float[]> curve; // each entry c of the curve as 1 - c
    Relaxed<std::int32_t> driveLevel;
    // Set (released) after driveLevel is stored; the processing takes it with an exchange, so
    // that a change arriving at any moment leads to a build that sees its driveLevel.
    std::atomic<std::int16_t> curveDirty;
};
