// Windows has no child process here to take the blow: the file is tried in this process, so a
// file that cannot be loaded or gives no effect is reported as one line, while one that crashes
// while loading ends the tool, as it would end a Windows host.
#include "plugin_probe.h"

#include "host.h"

namespace zu::host {

void checkPluginLoads(const std::string& path) {
    PluginLibrary library(path);
    Host host;
    PluginInstance instance(library, host);
    instance.dispatch(effOpen);
}

} // namespace zu::host
