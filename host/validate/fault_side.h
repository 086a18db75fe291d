// Whose fault ended a case's child process: the plug-in's when its code is on the stack of the
// fault (it was running, or had called what crashed), else the validator's own. POSIX.
#pragma once

#include <string>

#include "child_process.h"

namespace zu::validate {

// The plug-in's code: a VST 2 file, or (for `lv2`) any object loaded from an LV2 bundle.
struct PluginCode {
    std::string path; // the VST 2 file; unused for LV2
    bool lv2 = false;

    // Whether one of the `count` return addresses lies in the plug-in's code.
    bool among(void* const* frames, int count) const;
};

// For the calling child: a fault (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT) writes the line
// "fault plugin" or "fault own" to `pipe` and ends the process by the same signal, whatever
// handler it had (a sanitizer's included), so that the parent can name it.
void reportFaultsTo(host::ChildPipe& pipe, const PluginCode& code);

} // namespace zu::validate
