// A fresh instance of a plug-in as the measurements use it: created, opened, given a row's
// settings and switched on at kSampleRate and the block size.
#pragma once

#include "host.h"
#include "plugin_instance.h"
#include "plugin_library.h"
#include "timed_calls.h"

namespace zu::bench {

struct PreparedInstance {
    // Throws host::HostError as the host library does.
    PreparedInstance(const host::PluginLibrary& library, const Row& row, VstInt32 block);
    ~PreparedInstance();

    host::Host host;
    host::PluginInstance instance;
};

} // namespace zu::bench
