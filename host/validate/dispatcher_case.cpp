// Dispatcher: every opcode of the interface and a sweep of unknown ones, each with a valid,
// zeroed buffer as its pointer, in four states: created, opened, resumed and suspended. The
// editor stays closed.
#include <cstring>
#include <vector>

#include "cases.h"
#include "plugin_under_test.h"

namespace zu::validate {

namespace {

// Opcodes beyond the known ones whose `value` argument is a pointer in some hosts' use; with the
// value 0 that the sweep sends they would be handed a null pointer.
constexpr VstInt32 kValueIsPointer[] = {42, 69};

bool valueIsPointer(VstInt32 opcode) {
    for (VstInt32 o : kValueIsPointer)
        if (o == opcode) return true;
    return false;
}

struct Call {
    VstInt32 opcode;
    VstIntPtr value;
    float opt;
};

// The interface's opcodes 2 .. 22 as a host sends them, except the editor's opening (14).
std::vector<Call> knownCalls(bool resumed) {
    return {{effSetProgram, 0, 0.0f},
            {effGetProgram, 0, 0.0f},
            {effSetProgramName, 0, 0.0f},
            {effGetProgramName, 0, 0.0f},
            {effGetParamLabel, 0, 0.0f},
            {effGetParamDisplay, 0, 0.0f},
            {effGetParamName, 0, 0.0f},
            {effGetVu, 0, 0.0f},
            {effSetSampleRate, 0, 44100.0f},
            {effSetBlockSize, 512, 0.0f},
            {effMainsChanged, resumed ? 1 : 0, 0.0f},
            {effEditGetRect, 0, 0.0f},
            {effEditClose, 0, 0.0f},
            {effEditDraw, 0, 0.0f},
            {effEditMouse, 0, 0.0f},
            {effEditKey, 0, 0.0f},
            {effEditIdle, 0, 0.0f},
            {effEditTop, 0, 0.0f},
            {effEditSleep, 0, 0.0f},
            {effIdentify, 0, 0.0f}};
}

void sweep(CaseContext& context, host::PluginInstance& instance, const char* state, bool resumed,
           int unknownEnd) {
    alignas(16) static unsigned char buffer[4096];
    const VstInt32 programs = instance.record().numPrograms;
    auto send = [&](VstInt32 opcode, VstIntPtr value, float opt) {
        context.step(std::string("opcode ") + std::to_string(opcode) + ", " + state);
        std::memset(buffer, 0, sizeof buffer);
        if (opcode == effSetProgramName) std::memcpy(buffer, "Validator", 10);
        const VstIntPtr answer = instance.dispatch(opcode, 0, value, buffer, opt);
        context.count("calls", 1);
        if (opcode == effGetProgram && programs > 0 && (answer < 0 || answer >= programs))
            context.fail(std::string("effGetProgram answered ") + std::to_string(answer) + ", " +
                         state + ", with " + std::to_string(programs) + " programs");
    };
    for (const Call& call : knownCalls(resumed))
        send(call.opcode, call.value, call.opt);
    for (VstInt32 opcode = effIdentify + 1; opcode < unknownEnd; ++opcode)
        if (!valueIsPointer(opcode)) send(opcode, 0, 0.0f);
    for (VstInt32 opcode : {1000, 65535, 0x7FFFFFFF, -1, -1000})
        send(opcode, 0, 0.0f);
}

} // namespace

void dispatcherCase(CaseContext& context) {
    PluginUnderTest plugin(context);
    const int unknownEnd = 23 + context.scaled(105);
    auto instance = plugin.create();
    sweep(context, *instance, "before effOpen", false, unknownEnd);
    context.step("effOpen");
    instance->dispatch(effOpen);
    sweep(context, *instance, "after effOpen", false, unknownEnd);
    context.step("effMainsChanged 1");
    instance->dispatch(effMainsChanged, 0, 1);
    sweep(context, *instance, "resumed", true, unknownEnd);
    context.step("effMainsChanged 0");
    instance->dispatch(effMainsChanged, 0, 0);
    sweep(context, *instance, "suspended", false, unknownEnd);
    context.step("effClose");
    instance->close();
    context.count("calls", 4);
}

} // namespace zu::validate
