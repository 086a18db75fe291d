// A plug-in file loaded first in a child process, so that a damaged or hostile file ends the
// child, not the tool: as a host's plug-in scan does it. POSIX; on Windows only
// checkPluginLoads, which tries the file in the calling process.
#pragma once

#include <functional>
#include <string>

#include "plugin_instance.h"
#include "plugin_library.h"

namespace zu::host {

struct ProbeResult {
    bool loaded = false;
    // When loaded: what `describe` returned. Otherwise one line: "damaged: bus error while
    // loading", "damaged: no answer within 10 s while loading", or the loader's own message.
    std::string text;
};

// In a child process: loads the file, creates the effect, opens it, calls `describe` (if any)
// and closes it. Call from a single-threaded process.
ProbeResult
probePlugin(const std::string& path,
            const std::function<std::string(PluginLibrary&, PluginInstance&)>& describe = {});

// Throws HostError naming the file when probePlugin does not load it.
void checkPluginLoads(const std::string& path);

} // namespace zu::host
