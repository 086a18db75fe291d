// Platforms without the traps the monitor needs: the realtime case fails, saying why.
#include "host_error.h"
#include "realtime_monitor.h"

namespace zu::validate::realtime {

void bindSymbolsAtLoad(char**) {}

void watchThisThread() {
    throw host::HostError("the realtime case runs on Linux on x86-64 only");
}

void begin(const char*) {}

void end() {}

std::vector<Event> take(long long& dropped) {
    dropped = 0;
    return {};
}

} // namespace zu::validate::realtime
