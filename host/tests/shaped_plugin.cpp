// A plug-in whose channel counts and fault the environment chooses, so that the tools' tests can
// show what they make of each: ZU_INPUTS and ZU_OUTPUTS (default 2 each), ZU_FAULT none,
// crash-at-block-200 (a segmentation fault in the 200th processing call), hang-at-block-200
// (the 200th call never returns), slow (each call takes 5 ms) or non-finite (NaN and infinity
// in every frame whose number is a multiple of 1000); ZU_PROGRAM_NAME (default "Only") the
// bytes of its one program's name.
// Output o is input (o mod inputs) times (o + 1) / 2; with no inputs, 0.25 throughout.
#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include <unistd.h>

#include "aeffect.h"

namespace {

constexpr int kMaxChannels = 16;

struct Shaped {
    AEffect record{};
    std::string fault;
    long calls = 0;
    long long frame = 0;
};

Shaped& of(AEffect* e) {
    return *static_cast<Shaped*>(e->object);
}

int fromEnvironment(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::atoi(value) : fallback;
}

VstIntPtr dispatch(AEffect* e, VstInt32 opcode, VstInt32, VstIntPtr, void* ptr, float) {
    switch (opcode) {
    case effClose:
        delete &of(e);
        return 1;
    case effGetProgramName: {
        const char* name = std::getenv("ZU_PROGRAM_NAME");
        std::strncpy(static_cast<char*>(ptr), name != nullptr ? name : "Only", 24);
        static_cast<char*>(ptr)[23] = '\0';
        return 0;
    }
    default:
        return 0;
    }
}

void processReplacing(AEffect* e, float** in, float** out, VstInt32 frames) {
    Shaped& s = of(e);
    if (++s.calls == 200 && s.fault == "crash-at-block-200") std::raise(SIGSEGV);
    if (s.calls == 200 && s.fault == "hang-at-block-200")
        for (;;)
            ::pause();
    if (s.fault == "slow") ::usleep(5000);
    // Frame by frame, every input read before any output is written: works in place.
    float frame[kMaxChannels];
    for (VstInt32 i = 0; i < frames; ++i) {
        for (VstInt32 c = 0; c < e->numInputs; ++c)
            frame[c] = in[c][i];
        for (VstInt32 o = 0; o < e->numOutputs; ++o) {
            out[o][i] = e->numInputs > 0
                            ? frame[o % e->numInputs] * 0.5f * static_cast<float>(o + 1)
                            : 0.25f;
            if (s.fault == "non-finite" && (s.frame + i) % 1000 == 0)
                out[o][i] = o % 2 == 0 ? std::numeric_limits<float>::quiet_NaN()
                                       : std::numeric_limits<float>::infinity();
        }
    }
    s.frame += frames;
}

void process(AEffect*, float**, float**, VstInt32) {}
void setParameter(AEffect*, VstInt32, float) {}
float getParameter(AEffect*, VstInt32) {
    return 0.0f;
}

} // namespace

extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(audioMasterCallback) {
    Shaped* s = new Shaped;
    const char* fault = std::getenv("ZU_FAULT");
    s->fault = fault != nullptr ? fault : "none";
    AEffect& r = s->record;
    r.magic = kEffectMagic;
    r.dispatcher = dispatch;
    r.process = process;
    r.setParameter = setParameter;
    r.getParameter = getParameter;
    r.numPrograms = 1;
    r.numInputs = std::min(fromEnvironment("ZU_INPUTS", 2), kMaxChannels);
    r.numOutputs = std::min(fromEnvironment("ZU_OUTPUTS", 2), kMaxChannels);
    r.flags = effFlagsCanReplacing;
    r.ioRatio = 1.0f;
    r.object = s;
    r.processReplacing = processReplacing;
    return &r;
}
