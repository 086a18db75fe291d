// Programs: each selected and read back with its name, numbers out of range ignored, names of
// 30 and 255 characters cut without touching the neighbours, and edits of a program kept when
// the host switches away and back.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "cases.h"
#include "plugin_under_test.h"

namespace zu::validate {

namespace {

// Selecting the program is a side effect that stays after the name is read, so callers reading
// another program's name leave that program current.
std::string programName(CaseContext& context, host::PluginInstance& instance, VstInt32 program,
                        std::size_t& longest) {
    instance.setProgram(program);
    return checkedText(context, instance, effGetProgramName, 0,
                       "program " + std::to_string(program) + " name", longest);
}

} // namespace

void programsCase(CaseContext& context) {
    PluginUnderTest plugin(context);
    auto instance = plugin.started(44100.0f, 512);
    const VstInt32 programs = instance->record().numPrograms;
    const VstInt32 params = instance->record().numParams;
    std::size_t longest = 0;
    // Zero or negative program counts end the case with a note, not a failure.
    if (programs <= 0) {
        context.note("no programs");
        return;
    }
    std::vector<std::string> names;
    for (VstInt32 p = 0; p < programs; ++p) {
        context.step("program " + std::to_string(p));
        // Each name is kept so the naming steps below can tell whether a neighbour's name changed.
        names.push_back(programName(context, *instance, p, longest));
        const VstIntPtr current = instance->dispatch(effGetProgram);
        if (current != p)
            context.fail("effGetProgram answered " + std::to_string(current) + " after program " +
                         std::to_string(p) + " was selected");
        for (VstInt32 i = 0; i < params; ++i)
            if (const float v = instance->getParameter(i); !(v >= 0.0f && v <= 1.0f))
                context.fail("program " + std::to_string(p) + " gives parameter " +
                             std::to_string(i) + " the value " + std::to_string(v));
        context.count("values", params);
    }

    // The middle program, for example 2 of 5, has a neighbour on both sides when there are at
    // least 3 programs.
    const VstInt32 middle = programs / 2;
    instance->setProgram(middle);
    // The numbers include programs and programs+1, just past the end. After each one the program
    // must still be middle.
    for (const VstIntPtr number : {VstIntPtr{-1}, VstIntPtr{programs}, VstIntPtr{programs + 1},
                                   VstIntPtr{1000000}, VstIntPtr{-1000000}}) {
        context.step("program number " + std::to_string(number) + ", out of range");
        instance->dispatch(effSetProgram, 0, number);
        if (const VstIntPtr current = instance->dispatch(effGetProgram); current != middle)
            context.fail("effSetProgram " + std::to_string(number) +
                         " (out of range) changed the program from " + std::to_string(middle) +
                         " to " + std::to_string(current));
    }

    for (const std::size_t length : {30u, 255u}) {
        context.step("program " + std::to_string(middle) + " named with " + std::to_string(length) +
                     " characters");
        std::string name(length, 'x');
        // The name cycles through a to z, so where a cut falls can be seen in the text: 30
        // characters end in "abcd".
        for (std::size_t i = 0; i < length; ++i)
            name[i] = static_cast<char>('a' + i % 26);
        std::vector<char> buffer(name.begin(), name.end());
        buffer.push_back('\0');
        // Reselects middle because the neighbour reads of the previous length, or the out-of-range
        // checks, may have left another program current.
        instance->setProgram(middle);
        const std::string before = programName(context, *instance, middle, longest);
        instance->dispatch(effSetProgramName, 0, 0, buffer.data());
        const std::string stored = programName(context, *instance, middle, longest);
        // An unchanged name that is not a prefix of the one sent means the call was ignored, which
        // is only noted. A stored name that is 24 characters or longer cannot fit a host's buffer.
        // Any other stored name must be a prefix of what was sent.
        if (stored == before && name.compare(0, stored.size(), stored) != 0)
            context.note("program names are not changed by effSetProgramName");
        else if (stored.size() >= kHostTextSize)
            context.fail("a name of " + std::to_string(length) + " characters is kept with " +
                         std::to_string(stored.size()));
        else if (name.compare(0, stored.size(), stored) != 0)
            context.fail("a name of " + std::to_string(length) + " characters reads back as \"" +
                         stored + "\"");
        for (const VstInt32 neighbour : {middle - 1, middle + 1})
            if (neighbour >= 0 && neighbour < programs &&
                programName(context, *instance, neighbour, longest) != names[neighbour])
                context.fail("naming program " + std::to_string(middle) + " changed the name of " +
                             std::to_string(neighbour));
    }

    if (programs >= 2 && params >= 1) {
        context.step("edits of program " + std::to_string(middle) + " kept");
        instance->setProgram(middle);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        std::vector<float> edited;
        for (VstInt32 i = 0; i < params; ++i) {
            instance->setParameter(i, unit(context.random));
            // The value read back is recorded rather than the one set, so a plug-in that rounds
            // parameter values still passes.
            edited.push_back(instance->getParameter(i));
        }
        context.count("values", params);
        // Switching to another program and back tests that the edits are kept, not reset from a
        // stored program.
        instance->setProgram(middle == 0 ? 1 : 0);
        instance->setProgram(middle);
        for (VstInt32 i = 0; i < params; ++i)
            if (const float v = instance->getParameter(i); v != edited[i]) {
                context.fail("parameter " + std::to_string(i) + " of program " +
                             std::to_string(middle) + " was " + std::to_string(edited[i]) +
                             " and is " + std::to_string(v) + " after switching away and back");
                break;
            }
    }
    context.note("longest program name: " + std::to_string(longest) + " characters");
}

} // namespace zu::validate
