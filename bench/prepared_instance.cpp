/*
 * Opens a new plug-in instance, applies the row's settings in list order and starts it at
 * kSampleRate with the block size; destruction stops it.
 */
#include "prepared_instance.h"

#include "render.h"
#include "signals.h"

namespace zu::bench {

PreparedInstance::PreparedInstance(const host::PluginLibrary& library, const Row& row,
                                   VstInt32 block)
    : instance(library, host) {
    instance.dispatch(effOpen);
    for (const std::string& setting : row.settings)
        host::applySetting(instance, setting);
    instance.start(kSampleRate, block);
}

PreparedInstance::~PreparedInstance() {
    instance.stop();
}

} // namespace zu::bench
