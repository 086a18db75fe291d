// A small stereo gain plug-in with one parameter that makes the fault named by the environment
// variable ZU_FAULT when it is created, so that the validator's tests can show each fault is
// found: none, accepts-version-0, crash-at-rate-0, long-display, past-block, nan-stuck,
// hang-on-open, changes-rounding; and in processReplacing, what a real-time call must not do:
// allocates, locks, sleeps, writes-file; allocates-in-setParameter (with malloc); and
// misbehaves-outside-audio-calls (all four in effOpen and effMainsChanged, which may).
#include <unistd.h>

#include <cfenv>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "aeffect.h"
#include "realtime_faults.h"

namespace {

struct Faulty {
    AEffect record{};
    std::string fault;
    float gain = 0.5f;
    float rate = 44100.0f;
    bool poisoned = false;
    void* heldByC = nullptr;
    zu::test::RealtimeFaults realtime;
};

Faulty& of(AEffect* e) {
    return *static_cast<Faulty*>(e->object);
}

// Only effOpen, effMainsChanged and effClose act on the fault names. The other opcodes answer
// fixed or gain-based values.
VstIntPtr dispatch(AEffect* e, VstInt32 opcode, VstInt32, VstIntPtr, void* ptr, float opt) {
    Faulty& f = of(e);
    switch (opcode) {
    case effOpen:
        // pause waits for a signal without end, so effOpen never returns. The validator must stop
        // it by its time limit.
        if (f.fault == "hang-on-open")
            for (;;)
                ::pause();
        // effOpen goes on to the effMainsChanged code, so both calls make the four faults there.
        [[fallthrough]];
    case effMainsChanged:
        if (f.fault == "misbehaves-outside-audio-calls")
            for (const char* fault : {"allocates", "locks", "sleeps", "writes-file"})
                f.realtime.make(fault, 1);
        return 0;
    case effClose:
        // heldByC is freed and the whole object is deleted, including the AEffect record the host
        // holds.
        std::free(f.heldByC);
        delete &f;
        return 1;
    case effSetSampleRate:
        f.rate = opt;
        return 0;
    case effGetParamName:
        std::strcpy(static_cast<char*>(ptr), "Gain");
        return 0;
    case effGetParamLabel:
        std::strcpy(static_cast<char*>(ptr), "");
        return 0;
    case effGetParamDisplay:
        // The long-display text is 30 characters long. Otherwise the text depends on the gain:
        // "low" below 0.5.
        std::strcpy(static_cast<char*>(ptr), f.fault == "long-display"
                                                 ? "a display text of thirty chars"
                                                 : (f.gain < 0.5f ? "low" : "high"));
        return 0;
    case effGetProgram:
        return 0;
    case effGetProgramName:
        std::strcpy(static_cast<char*>(ptr), "Only");
        return 0;
    default:
        return 0;
    }
}

void processReplacing(AEffect* e, float** in, float** out, VstInt32 frames) {
    Faulty& f = of(e);
    // The signal is raised only after effSetSampleRate has set 0 Hz.
    if (f.fault == "crash-at-rate-0" && f.rate == 0.0f) std::raise(SIGBUS);
    // The rounding mode is changed and never restored, so the host sees it changed after the call.
    if (f.fault == "changes-rounding") std::fesetround(FE_TOWARDZERO);
    f.realtime.make(f.fault, static_cast<std::size_t>(frames));
    for (int c = 0; c < 2; ++c)
        for (VstInt32 i = 0; i < frames; ++i) {
            // A NaN input sets `poisoned` only under nan-stuck. Once set, it stays set, and every
            // later output is NaN.
            if (std::isnan(in[c][i])) f.poisoned = f.fault == "nan-stuck";
            out[c][i] = f.poisoned ? in[c][i] * NAN : in[c][i] * f.gain;
        }
    // One sample past the end of the right channel's block.
    if (f.fault == "past-block" && frames > 0) out[1][frames] = 0.0f;
}

// The adding routine sums in*gain into the output and makes no faults.
void process(AEffect* e, float** in, float** out, VstInt32 frames) {
    Faulty& f = of(e);
    for (int c = 0; c < 2; ++c)
        for (VstInt32 i = 0; i < frames; ++i)
            out[c][i] += in[c][i] * f.gain;
}

void setParameter(AEffect* e, VstInt32 index, float value) {
    Faulty& f = of(e);
    // Each call frees the previous 16-byte block and mallocs a new one. The last block is freed at
    // effClose.
    if (f.fault == "allocates-in-setParameter") {
        std::free(f.heldByC);
        f.heldByC = std::malloc(16);
    }
    // Only parameter 0 exists, and values outside 0..1 are dropped without a change.
    if (index == 0 && value >= 0.0f && value <= 1.0f) f.gain = value;
}

float getParameter(AEffect* e, VstInt32 index) {
    return index == 0 ? of(e).gain : 0.0f;
}

} // namespace

extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(audioMasterCallback host) {
    const char* fault = std::getenv("ZU_FAULT");
    Faulty* f = new Faulty;
    f->fault = fault ? fault : "none";
    // A host that answers 0 to the version query gets no effect, unless the fault is
    // accepts-version-0.
    if (f->fault != "accepts-version-0" &&
        host(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) {
        delete f;
        return nullptr;
    }
    AEffect& r = f->record;
    r.magic = kEffectMagic;
    r.dispatcher = dispatch;
    r.process = process;
    r.setParameter = setParameter;
    r.getParameter = getParameter;
    r.numPrograms = 1;
    r.numParams = 1;
    r.numInputs = 2;
    r.numOutputs = 2;
    r.flags = effFlagsCanReplacing;
    r.ioRatio = 1.0f;
    // object points back to the Faulty, which is how `of` finds the state from the record.
    r.object = f;
    r.processReplacing = processReplacing;
    return &r;
}
