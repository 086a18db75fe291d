// The VST 2 adapter: the record, the entry, the dispatcher (AudioEffect), the editor base
// (AEffEditor), the 24-byte text rules and the formatters, and here the one template that makes
// a VST 2 plug-in of a format-free processing class (framework/program_effect.h).
//
// `Plugin<Core>` takes its unique ID from the effect's identity (`Core::kIdentity`) and what
// VST 2 alone needs from `Edition<Core>`, specialised beside each effect:
// - `static void name(VstInt32 index, char* text)`, `label(...)`: the parameter texts exactly as
//   the host gets them, padding included (`TextTable` takes them from a table);
// - `static void display(const Core& core, VstInt32 index, char* text)`: the value's text.
#pragma once

#include <cstring>
#include <iterator>

#include "aeffeditor.h"
#include "audioeffect.h"

namespace zu::vst2 {

template <class Core> struct Edition;

// A parameter's name and unit label exactly as the host gets them, padding included.
struct ParameterText {
    const char* name;
    const char* label;
};

// The names and labels of an edition whose `static const ParameterText kTexts[]` lists them by
// index; nothing is written for other indices.
template <class Texts> struct TextTable {
    static void name(VstInt32 index, char* text) { copy(&ParameterText::name, index, text); }
    static void label(VstInt32 index, char* text) { copy(&ParameterText::label, index, text); }

private:
    static void copy(const char* ParameterText::*which, VstInt32 index, char* text) {
        if (index >= 0 && static_cast<std::size_t>(index) < std::size(Texts::kTexts))
            std::strcpy(text, Texts::kTexts[index].*which);
    }
};

template <class Core> class Plugin : public AudioEffect {
public:
    using Texts = Edition<Core>;

    // Program 0 applied; two inputs and outputs, the unique ID and the flags (mono, meter,
    // replacing).
    explicit Plugin(audioMasterCallback audioMaster)
        : AudioEffect(audioMaster, Core::kNumPrograms, Core::kNumParams) {
        setNumInputs(2);
        setNumOutputs(2);
        canMono(true);
        setUniqueID(fourCharLowFirst(Core::kIdentity.uniqueId));
        hasVu(true);
        canProcessReplacing(true);
    }

    // Any thread. Every call tells an open editor, whatever the index.
    void setParameter(VstInt32 index, float value) override {
        core.setParameter(index, value);
        if (editor) editor->postUpdate();
    }
    float getParameter(VstInt32 index) override { return core.getParameter(index); }

    void process(float** inputs, float** outputs, VstInt32 sampleFrames) override {
        core.process(inputs, outputs, sampleFrames);
    }
    void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) override {
        core.processReplacing(inputs, outputs, sampleFrames);
    }

    // Applies every value of the program, in index order, each as setParameter does.
    void setProgram(VstInt32 program) override {
        core.setProgram(program);
        if (editor)
            for (VstInt32 i = 0; i < Core::kNumParams; ++i)
                editor->postUpdate();
    }
    VstInt32 getProgram() override { return core.getProgram(); }
    // Cut to 23 characters.
    void setProgramName(char* name) override { core.renameProgram(name); }
    void getProgramName(char* name) override { std::strcpy(name, core.programName()); }

    void getParameterLabel(VstInt32 index, char* label) override { Texts::label(index, label); }
    void getParameterDisplay(VstInt32 index, char* text) override {
        Texts::display(core, index, text);
    }
    void getParameterName(VstInt32 index, char* text) override { Texts::name(index, text); }

    // The peak output since the last call.
    float getVu() override { return core.takeVu(); }

    void setSampleRate(float newSampleRate) override {
        AudioEffect::setSampleRate(newSampleRate);
        core.setSampleRate(newSampleRate);
    }
    void suspend() override { core.suspend(); }
    void resume() override { core.resume(); }

protected:
    Core core;
};

} // namespace zu::vst2
