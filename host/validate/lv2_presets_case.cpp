// LV2 presets: each preset the data relates to the plug-in is read, applied to a new running
// instance (every value it sets must name a port and lie within that port's range), and the
// instance's output must then be finite.
#include <lv2/atom/atom.h>
#include <lv2/presets/presets.h>

#include <cmath>
#include <cstring>
#include <random>

#include "cases.h"
#include "lv2_plugin.h"

namespace zu::validate {

namespace {

// Each preset is played for 8 runs of 512 frames, 4096 frames of noise in all.
constexpr int kBlock = 512;
constexpr int kBlocks = 8;

// Passed to setPortValue through lilv's void* user data. The references point at locals of
// lv2PresetsCase, which live through the lilv_state_restore call that uses them.
struct Applying {
    Lv2Instance& instance;
    CaseContext& context;
    // The preset's display name, which begins every failure message.
    std::string preset;
};

// Converts an atom value to float only when both its type URID and its size match, e.g. an Int of
// 4 bytes holding 3 gives 3.0f. Any other pairing, such as a Double of 4 bytes, sets known to
// false and gives 0. A nonzero Bool gives 1.
float asFloat(Lv2Plugin& plugin, const void* value, std::uint32_t size, std::uint32_t type,
              bool& known) {
    known = true;
    if (type == plugin.urids.map(LV2_ATOM__Float) && size == sizeof(float))
        return *static_cast<const float*>(value);
    if (type == plugin.urids.map(LV2_ATOM__Double) && size == sizeof(double))
        return static_cast<float>(*static_cast<const double*>(value));
    if (type == plugin.urids.map(LV2_ATOM__Int) && size == sizeof(std::int32_t))
        return static_cast<float>(*static_cast<const std::int32_t*>(value));
    if (type == plugin.urids.map(LV2_ATOM__Bool) && size == sizeof(std::int32_t))
        return *static_cast<const std::int32_t*>(value) != 0 ? 1.0f : 0.0f;
    known = false;
    return 0.0f;
}

// lilv's port-value callback during lilv_state_restore. It finds the port by a linear search over
// the symbols, checks the value, and writes it into the instance's controls.
void setPortValue(const char* symbol, void* data, const void* value, std::uint32_t size,
                  std::uint32_t type) {
    auto& a = *static_cast<Applying*>(data);
    Lv2Plugin& plugin = a.instance.plugin;
    for (const Lv2Port& p : plugin.ports) {
        if (p.symbol != symbol) continue;
        bool known = false;
        const float v = asFloat(plugin, value, size, type, known);
        // A preset value for an output, a non-control port or an unknown atom type fails and is
        // not applied.
        if (p.type != Lv2Port::Type::control || !p.input || !known) {
            a.context.fail("preset " + a.preset + " sets " + symbol +
                           ", which is no control input, or to a value of no number type");
            return;
        }
        // A NaN bound leaves that side unbounded. The value is still written below after a range
        // failure, so the runs that follow use it.
        if (!std::isfinite(v) || (!std::isnan(p.minimum) && v < p.minimum) ||
            (!std::isnan(p.maximum) && v > p.maximum))
            a.context.fail("preset " + a.preset + " sets " + symbol + " to " + valueText(v) +
                           ", outside its range");
        a.instance.controls[p.index] = v;
        return;
    }
    // Reached only when no port has the symbol.
    a.context.fail("preset " + a.preset + " sets " + symbol + ", which is no port");
}

} // namespace

void lv2PresetsCase(CaseContext& context) {
    Lv2Plugin plugin(context);
    context.step("finding the presets");
    // The presets come as the resources of type lv2:Preset that the data relates to this plug-in.
    // The collection is freed at the end and on the early return.
    LilvNodes* presets = lilv_plugin_get_related(plugin.plugin, plugin.node(LV2_PRESETS__Preset));
    if (presets == nullptr || lilv_nodes_size(presets) == 0) {
        context.note("no presets");
        lilv_nodes_free(presets);
        return;
    }
    std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
    LILV_FOREACH(nodes, i, presets) {
        const LilvNode* preset = lilv_nodes_get(presets, i);
        const std::string uri = lilv_node_as_uri(preset);
        context.step("preset <" + uri + ">");
        // Loads the preset's own data into the world before the state is built from it.
        lilv_world_load_resource(plugin.world, preset);
        LilvState* state =
            lilv_state_new_from_world(plugin.world, &plugin.urids.mapFeature, preset);
        if (state == nullptr) {
            context.fail("preset <" + uri + "> cannot be read");
            continue;
        }
        const char* label = lilv_state_get_label(state);
        const std::string name = label ? "\"" + std::string(label) + "\"" : "<" + uri + ">";
        // Each preset gets a new instance, so no values carry over from an earlier preset.
        Lv2Instance instance(plugin, 44100.0, kBlock);
        Channels in(plugin.audioInputs, kBlock);
        Channels out(plugin.audioOutputs, kBlock);
        instance.connect(in.at(0), out.at(0));
        instance.activate();
        Applying applying{instance, context, name};
        // Restores after activate, with no flags, and calls setPortValue for each port value in
        // the preset. The state is freed right away because the values now sit in
        // instance.controls.
        lilv_state_restore(state, instance.instance, setPortValue, &applying, 0,
                           instance.featureList());
        lilv_state_free(state);
        // Sticky across all blocks and channels, so a preset fails at most once for non-finite
        // output.
        bool finite = true;
        for (int b = 0; b < kBlocks; ++b) {
            for (int c = 0; c < in.count(); ++c)
                for (int f = 0; f < kBlock; ++f)
                    in.channel(c)[f] = noise(context.random);
            instance.prepare();
            instance.run(kBlock);
            instance.answerWork();
            for (int c = 0; c < out.count(); ++c)
                for (int f = 0; f < kBlock; ++f)
                    finite = finite && std::isfinite(out.channel(c)[f]);
        }
        context.count("blocks", kBlocks);
        if (!finite) context.fail("output not finite with preset " + name);
    }
    lilv_nodes_free(presets);
}

} // namespace zu::validate
