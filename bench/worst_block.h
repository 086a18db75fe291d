// The worst block of a run: a plug-in fed a long stretch of one input block after block, each
// call timed on its own.
#pragma once

#include "plugin_library.h"
#include "timed_calls.h"

namespace zu::bench {

// Nanoseconds per frame of the median and of the slowest block, the first block left out.
struct BlockCosts {
    double median = 0.0;
    double worst = 0.0;
};

// Runs `seconds` of the row's input (at kSampleRate) through a fresh instance in blocks of
// `block` frames, three times; each block's time is the least of its three, so that an
// interruption of the process does not count as the plug-in's. Throws host::HostError as the
// host library does.
BlockCosts timeEveryBlock(const host::PluginLibrary& library, const Row& row, VstInt32 block,
                          double seconds);

} // namespace zu::bench
