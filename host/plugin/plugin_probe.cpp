/*
 * Loads, creates and opens a plug-in in a child process under a ten-second limit, then turns the
 * way the child ended into a ProbeResult. The child writes the describe text and exits 0, or
 * writes the HostError message and exits 1. Any other ending becomes a "damaged: … while loading"
 * line.
 */
#include "plugin_probe.h"

#include <chrono>
#include <csignal>

#include "child_process.h"
#include "host.h"
#include "host_error.h"

namespace zu::host {

namespace {

constexpr std::chrono::seconds kLoadLimit{10};

} // namespace

ProbeResult
probePlugin(const std::string& path,
            const std::function<std::string(PluginLibrary&, PluginInstance&)>& describe) {
    const ChildOutcome outcome = runInChild(
        [&](ChildPipe& pipe) {
            // A fault while loading ends the child by its signal, whatever handler the tool has.
            for (const int fault : {SIGBUS, SIGSEGV, SIGILL, SIGFPE})
                std::signal(fault, SIG_DFL);
            try {
                PluginLibrary library(path);
                Host host;
                PluginInstance instance(library, host);
                instance.dispatch(effOpen);
                pipe.write(describe ? describe(library, instance) : std::string());
                return 0;
            } catch (const HostError& e) {
                pipe.write(e.what());
                return 1;
            }
        },
        kLoadLimit);
    switch (outcome.end) {
    case ChildOutcome::End::exited:
        // Any other exit code, such as the 70 that an exception other than HostError produces, is
        // reported by its description rather than by the child's output.
        return {outcome.exitCode == 0, outcome.exitCode == 0 || outcome.exitCode == 1
                                           ? outcome.output
                                           : "damaged: " + outcome.describe() + " while loading"};
    case ChildOutcome::End::signalled:
        return {false, "damaged: " + signalName(outcome.signalNumber) + " while loading"};
    case ChildOutcome::End::timedOut:
        return {false, "damaged: no answer within " + std::to_string(kLoadLimit.count()) +
                           " s while loading"};
    case ChildOutcome::End::stalled: // not watched here
    case ChildOutcome::End::notStarted:
        break;
    }
    throw HostError("cannot load '" + path + "' in a child process: " + outcome.describe());
}

void checkPluginLoads(const std::string& path) {
    const ProbeResult result = probePlugin(path);
    if (result.loaded) return;
    // rfind from position 0 is a prefix test: "damaged: bus error while loading" becomes "'x.so'
    // is damaged: bus error while loading". The loader's own messages already name the file, so
    // they pass unchanged.
    if (result.text.rfind("damaged: ", 0) == 0) throw HostError("'" + path + "' is " + result.text);
    throw HostError(result.text);
}

} // namespace zu::host
