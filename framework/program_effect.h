// The parameter, program and text handling shared by effects whose parameters are plain
// normalised values: the value is kept in the effect and in the current program, the name and
// label texts come from a table, and process / processReplacing run one routine.
//
// `Effect` (deriving from ProgramEffect<Effect, Program, NumParams>) provides, reachable from
// this base (public, or private with `friend Base;`):
// - `static const zu::ParameterText kParameterTexts[NumParams]`;
// - `static constexpr float Program::* kProgramFields[NumParams]`, the program's field for each
//   index;
// - `void deriveParameter(VstInt32 index, float value)`: the working value of a parameter just
//   stored (any thread);
// - `template <bool Adding> void run(float** inputs, float** outputs, VstInt32 sampleFrames)`.
// `Program` has a member `char name[zu::kProgramNameSize]`.
#pragma once

#include <cstring>
#include <memory>

#include "audioeffect.h"
#include "text.h"
#include "vu_meter.h"

namespace zu {

// A parameter's name and unit label exactly as the host gets them, padding included.
struct ParameterText {
    const char* name;
    const char* label;
};

} // namespace zu

template <class Effect, class Program, VstInt32 NumParams>
class ProgramEffect : public AudioEffect {
public:
    static constexpr VstInt32 kNumPrograms = 16;
    static constexpr VstInt32 kNumParams = NumParams;

    // Any thread. Indices outside 0 .. kNumParams - 1 are ignored.
    void setParameter(VstInt32 index, float value) override {
        if (!isParameter(index)) return;
        values[index] = value;
        programs[curProgram].*Effect::kProgramFields[index] = value;
        self().deriveParameter(index, value);
    }

    float getParameter(VstInt32 index) override {
        return isParameter(index) ? static_cast<float>(values[index]) : 0.0f;
    }

    void process(float** inputs, float** outputs, VstInt32 sampleFrames) override {
        self().template run<true>(inputs, outputs, sampleFrames);
    }

    void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) override {
        self().template run<false>(inputs, outputs, sampleFrames);
    }

    // Applies every value of the program, in index order.
    void setProgram(VstInt32 program) override {
        curProgram = program;
        const Program& p = programs[program];
        for (VstInt32 i = 0; i < NumParams; ++i)
            setParameter(i, p.*Effect::kProgramFields[i]);
    }

    // Cut to 23 characters.
    void setProgramName(char* name) override {
        zu::copyProgramName(programs[curProgram].name, name);
    }

    void getProgramName(char* name) override { std::strcpy(name, programs[curProgram].name); }

    void getParameterLabel(VstInt32 index, char* label) override {
        if (isParameter(index)) std::strcpy(label, Effect::kParameterTexts[index].label);
    }

    void getParameterName(VstInt32 index, char* text) override {
        if (isParameter(index)) std::strcpy(text, Effect::kParameterTexts[index].name);
    }

    // The peak output since the last call.
    float getVu() override { return zu::takeVu(vu); }

protected:
    using Base = ProgramEffect;

    explicit ProgramEffect(audioMasterCallback audioMaster)
        : AudioEffect(audioMaster, kNumPrograms, NumParams), programs(new Program[kNumPrograms]) {}

    // The end of every effect's constructor: program 0 applied, two inputs and outputs, the
    // unique ID and the flags (mono, meter, replacing).
    void setUp(VstInt32 uniqueID) {
        setProgram(0);
        setNumInputs(2);
        setNumOutputs(2);
        canMono(true);
        setUniqueID(uniqueID);
        hasVu(true);
        canProcessReplacing(true);
    }

    static bool isParameter(VstInt32 index) { return index >= 0 && index < NumParams; }

    std::unique_ptr<Program[]> programs;
    // The normalised values, by index.
    Relaxed<float> values[NumParams];
    Relaxed<float> vu;

private:
    Effect& self() { return static_cast<Effect&>(*this); }
};
