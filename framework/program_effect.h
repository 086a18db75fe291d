// The format-free core of the effects: DSP helpers (float_bits.h, simd.h, convert.h,
// vu_meter.h), values shared between threads (relaxed.h), parameter tables (parameter.h,
// parameter_scales.h), the program bank (program_bank.h) and, here, the template every effect's
// processing class is built on. Nothing in this folder knows a plug-in format; the formats'
// adapters (vst2/) feed these classes.
//
// ProgramEffect keeps the normalised parameter values, by index, in the effect and in the
// current program, runs one routine for adding and replacing processing and holds the sample
// rate. `Table` gives `enum` indices and `static constexpr zu::Parameter kParameters[]`.
// `Effect` (deriving from ProgramEffect<Effect, Table>) provides, reachable from this base
// (public, or private with `friend Base;`):
// - `void deriveParameter(std::int32_t index, float value)`: the working value of a parameter
//   just stored (any thread);
// - `template <bool Adding> void run(float** inputs, float** outputs, std::int32_t frames)`;
// and may hide `suspend` and `resume`. Its constructor ends with `setProgram(0)`.
#pragma once

#include <cstdint>
#include <iterator>

#include "parameter.h"
#include "program_bank.h"
#include "relaxed.h"
#include "vu_meter.h"

namespace zu {

template <class Effect, class Table> class ProgramEffect : public Table {
public:
    static constexpr std::int32_t kNumParams =
        static_cast<std::int32_t>(std::size(Table::kParameters));
    static constexpr std::int32_t kNumPrograms = ProgramBank<kNumParams>::kNumPrograms;

    static constexpr bool isParameter(std::int32_t index) {
        return index >= 0 && index < kNumParams;
    }

    // Any thread. Indices outside 0 .. kNumParams - 1 are ignored.
    void setParameter(std::int32_t index, float value) {
        if (!isParameter(index)) return;
        values[index] = value;
        programs[curProgram].values[index] = value;
        self().deriveParameter(index, value);
    }

    // Any thread; 0 outside 0 .. kNumParams - 1.
    float getParameter(std::int32_t index) const {
        return isParameter(index) ? static_cast<float>(values[index]) : 0.0f;
    }

    // Makes `program` (0 .. kNumPrograms - 1) current and applies every value of it, in index
    // order.
    void setProgram(std::int32_t program) {
        curProgram = program;
        for (std::int32_t i = 0; i < kNumParams; ++i)
            setParameter(i, programs[program].values[i]);
    }
    std::int32_t getProgram() const { return curProgram; }

    // The current program's name; a new one is cut to 23 characters.
    const char* programName() const { return programs[curProgram].name; }
    void renameProgram(const char* name) { copyProgramName(programs[curProgram].name, name); }

    // The audio thread. The outputs may be the inputs.
    void process(float** inputs, float** outputs, std::int32_t frames) {
        self().template run<true>(inputs, outputs, frames);
    }
    void processReplacing(float** inputs, float** outputs, std::int32_t frames) {
        self().template run<false>(inputs, outputs, frames);
    }

    // Takes effect where a parameter is next derived from the rate.
    void setSampleRate(float rate) { sampleRate = rate; }
    float getSampleRate() const { return sampleRate; }

    void suspend() {}
    void resume() {}

    // The peak output since the last call.
    float takeVu() { return zu::takeVu(vu); }

protected:
    using Base = ProgramEffect;

    ProgramEffect() : programs(Table::kParameters) {}

    ProgramBank<kNumParams> programs;
    // The normalised values, by index.
    Relaxed<float> values[kNumParams];
    Relaxed<float> vu{0.0f};

private:
    Effect& self() { return static_cast<Effect&>(*this); }

    Relaxed<float> sampleRate{44100.0f};
    Relaxed<std::int32_t> curProgram{0};
};

} // namespace zu
