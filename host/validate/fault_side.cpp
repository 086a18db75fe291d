/*
 * Tells the parent whose code faulted: reportFaultsTo keeps the pipe and the plug-in in two
 * file-scope pointers and installs onFault for five signals. onFault takes up to 256 return
 * addresses, lets PluginCode::among judge them and writes one line. It then restores the default
 * action and raises the signal again, so the process still ends by that signal.
 */
#include "fault_side.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <sys/stat.h>

#include <csignal>
#include <cstring>

namespace zu::validate {

namespace {

host::ChildPipe* faultPipe = nullptr;
const PluginCode* faultCode = nullptr;

extern "C" void onFault(int signalNumber) {
    void* frames[256];
    const int count = ::backtrace(frames, 256);
    if (faultPipe != nullptr && faultCode != nullptr)
        faultPipe->write(faultCode->among(frames, count) ? "fault plugin\n" : "fault own\n");
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

} // namespace

bool PluginCode::among(void* const* frames, int count) const {
    struct stat plugin {};
    const bool known = !lv2 && ::stat(path.c_str(), &plugin) == 0;
    for (int i = 0; i < count; ++i) {
        Dl_info info{};
        if (::dladdr(frames[i], &info) == 0 || info.dli_fname == nullptr) continue;
        if (lv2) {
            if (std::strstr(info.dli_fname, ".lv2/") != nullptr) return true;
            continue;
        }
        struct stat object {};
        // Comparing device and inode matches the plug-in file however dladdr spells its path, such
        // as through a link or another relative path.
        if (known && ::stat(info.dli_fname, &object) == 0 && object.st_dev == plugin.st_dev &&
            object.st_ino == plugin.st_ino)
            return true;
    }
    return false;
}

void reportFaultsTo(host::ChildPipe& pipe, const PluginCode& code) {
    faultPipe = &pipe;
    faultCode = &code;
    for (const int fault : {SIGBUS, SIGSEGV, SIGILL, SIGFPE, SIGABRT})
        std::signal(fault, onFault);
}

} // namespace zu::validate
