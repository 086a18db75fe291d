/*
 * Drives an instance offline and turns "name=value" text into parameter settings. renderReplacing
 * passes the plug-in pointers into copies of the input and into the output, at each block's
 * offset. parseSetting finds the parameter by index or name, falling back to a known effect's
 * table, and resolves the value text through resolveValue.
 */
#include "render.h"

#include <algorithm>

#include "host_error.h"
#include "own_effect.h"
#include "parameter_values.h"

namespace zu::host {

StereoSignal renderReplacing(PluginInstance& instance, const StereoSignal& input,
                             VstInt32 blockSize, const RenderProgress& progress) {
    if (blockSize < 1) throw HostError("the block size must be at least 1");
    StereoSignal output(input.frames());
    // The copies give processReplacing non-const input pointers without touching the caller's
    // signal.
    std::vector<float> inLeft(input.left), inRight(input.right);
    for (std::size_t done = 0; done < input.frames();) {
        // The last block is shorter: 1000 frames at block size 256 run as 256, 256, 256 and 232.
        const auto frames = static_cast<VstInt32>(
            std::min<std::size_t>(static_cast<std::size_t>(blockSize), input.frames() - done));
        float* inputs[2] = {inLeft.data() + done, inRight.data() + done};
        float* outputs[2] = {output.left.data() + done, output.right.data() + done};
        instance.processReplacing(inputs, outputs, frames);
        done += static_cast<std::size_t>(frames);
        if (progress) progress(done, input.frames());
    }
    return output;
}

std::string parameterList(PluginInstance& instance) {
    const VstInt32 count = instance.record().numParams;
    if (count == 0) return "it has no parameters";
    std::string list = "its parameters are";
    for (VstInt32 i = 0; i < count; ++i) {
        const std::string name = trimmedName(instance, i);
        // The index always appears; a name follows only when trimmedName gives one, as in "0
        // Drive, 1, 2 Volume".
        list += (i == 0 ? " " : ", ") + std::to_string(i) + (name.empty() ? "" : " " + name);
    }
    return list;
}

Setting parseSetting(PluginInstance& instance, const std::string& assignment) {
    const auto equals = assignment.find('=');
    // A missing "=" and an empty name ("=0.5") are both rejected; the split is at the first "=",
    // so the value may itself contain "=".
    if (equals == std::string::npos || equals == 0)
        throw HostError("a parameter setting reads NAME=VALUE or INDEX=VALUE, not '" + assignment +
                        "'");
    const std::string name = assignment.substr(0, equals);
    VstInt32 index = instance.findParameter(name);
    if (const catalog::Effect* own = ownEffect(instance); index < 0 && own)
        index = findTableParameter(*own, name);
    if (index < 0)
        throw HostError("the plug-in has no parameter '" + name + "' (" + parameterList(instance) +
                        ")");
    const ResolvedValue resolved = resolveValue(instance, index, assignment.substr(equals + 1));
    return {index, resolved.value, resolved.display, resolved.fromText};
}

void applySetting(PluginInstance& instance, const std::string& assignment) {
    const Setting setting = parseSetting(instance, assignment);
    instance.setParameter(setting.index, setting.value);
}

} // namespace zu::host
