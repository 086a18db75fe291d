/*
 * Loads the LV2 bundles into one shared lilv world and drives one plug-in instance over it.
 * Lv2World::get builds that world on first use, with the LV2 specifications and four bundles; each
 * Lv2Plugin looks up its description there, instantiates and activates it, then connects every
 * non-audio port to its own slot in controls, which starts at the port's default. The audio ports
 * are connected again by symbol before each run, so every run may point them at new buffers.
 * loadPreset reads a preset through a process-wide URID map and writes its float values into those
 * same control slots.
 */
#include "lilv_plugin.h"

#include <lv2/core/lv2.h>
#include <lv2/urid/urid.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace zu::testing {

namespace {

using Node = std::unique_ptr<LilvNode, void (*)(LilvNode*)>;

Node uriNode(LilvWorld* world, const std::string& uri) {
    return Node(lilv_new_uri(world, uri.c_str()), lilv_node_free);
}

// The URID map that lilv_state needs to read presets; the plug-ins themselves get no feature.
struct UridMap {
    // Ids are handed out from 1 in order of first request: the first URI gets 1, the next 2, and a
    // repeated URI gets its first id again, so no URI is ever mapped to 0.
    static LV2_URID map(LV2_URID_Map_Handle handle, const char* uri) {
        auto& ids = *static_cast<std::map<std::string, LV2_URID>*>(handle);
        const auto found = ids.find(uri);
        if (found != ids.end()) return found->second;
        const auto id = static_cast<LV2_URID>(ids.size() + 1);
        ids.emplace(uri, id);
        return id;
    }
    std::map<std::string, LV2_URID> ids;
    LV2_URID_Map feature{&ids, map};
};

// One map shared by every loadPreset call, so a URI keeps the same id from one preset to the next.
UridMap& uridMap() {
    static UridMap instance;
    return instance;
}

} // namespace

Lv2World& Lv2World::get() {
    static Lv2World world;
    return world;
}

Lv2World::Lv2World() : lilv(lilv_world_new(), lilv_world_free) {
    lilv_world_load_specifications(world());
    for (const char* name : {"ZuTremolo", "ZuOverdrive", "ZuLoFi", "ZuTarvel2"}) {
        const std::string path = std::string("file://") + ZU_LV2_DIR + "/" + name + ".lv2/";
        Node bundle = uriNode(world(), path);
        lilv_world_load_bundle(world(), bundle.get());
    }
}

const LilvPlugin* Lv2World::plugin(const std::string& uri) const {
    Node node = uriNode(world(), uri);
    const LilvPlugin* found =
        lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world()), node.get());
    if (!found) throw std::runtime_error("no LV2 plug-in <" + uri + ">");
    return found;
}

// Each related preset is loaded into the world here, so that lilv_state_new_from_world can later
// read its port values; the URIs are sorted so their order does not depend on lilv's.
std::vector<std::string> Lv2World::presets(const LilvPlugin* plugin) const {
    Node presetClass = uriNode(world(), "http://lv2plug.in/ns/ext/presets#Preset");
    LilvNodes* related = lilv_plugin_get_related(plugin, presetClass.get());
    std::vector<std::string> uris;
    LILV_FOREACH(nodes, i, related) {
        const LilvNode* preset = lilv_nodes_get(related, i);
        lilv_world_load_resource(world(), preset);
        uris.push_back(lilv_node_as_uri(preset));
    }
    lilv_nodes_free(related);
    std::sort(uris.begin(), uris.end());
    return uris;
}

Lv2Plugin::Lv2Plugin(const std::string& uri, double sampleRate)
    : description(Lv2World::get().plugin(uri)),
      instance(lilv_plugin_instantiate(description, sampleRate, nullptr)) {
    if (!instance) throw std::runtime_error("<" + uri + "> cannot be instantiated");
    const std::uint32_t ports = lilv_plugin_get_num_ports(description);
    // controls is sized once, before any port is connected, and never resized afterwards, so the
    // pointers handed to the instance stay valid for its whole life.
    controls.assign(ports, 0.0f);
    // A port without a default keeps NaN here and so keeps 0 in controls.
    std::vector<float> defaults(ports, NAN);
    lilv_plugin_get_port_ranges_float(description, nullptr, nullptr, defaults.data());
    // As jalv does: activated before the ports are connected.
    lilv_instance_activate(instance);
    for (std::uint32_t i = 0; i < ports; ++i) {
        if (!std::isnan(defaults[i])) controls[i] = defaults[i];
        // Audio ports are skipped here; connectAudio points them at the signals on each run.
        if (!lilv_port_is_a(description, lilv_plugin_get_port_by_index(description, i),
                            uriNode(Lv2World::get().world(), LV2_CORE__AudioPort).get()))
            lilv_instance_connect_port(instance, i, &controls[i]);
    }
}

Lv2Plugin::~Lv2Plugin() {
    lilv_instance_deactivate(instance);
    lilv_instance_free(instance);
}

// The symbol is looked up on every call; an unknown symbol throws, and control() relies on that as
// well.
std::uint32_t Lv2Plugin::portIndex(const std::string& symbol) const {
    LilvNode* node = lilv_new_string(Lv2World::get().world(), symbol.c_str());
    const LilvPort* port = lilv_plugin_get_port_by_symbol(description, node);
    lilv_node_free(node);
    if (!port) throw std::runtime_error("no port '" + symbol + "'");
    return lilv_port_get_index(description, port);
}

void Lv2Plugin::connectAudio(const float* inLeft, const float* inRight, float* outLeft,
                             float* outRight) {
    lilv_instance_connect_port(instance, portIndex("in_left"), const_cast<float*>(inLeft));
    lilv_instance_connect_port(instance, portIndex("in_right"), const_cast<float*>(inRight));
    lilv_instance_connect_port(instance, portIndex("out_left"), outLeft);
    lilv_instance_connect_port(instance, portIndex("out_right"), outRight);
}

void Lv2Plugin::run(const host::StereoSignal& in, host::StereoSignal& out) {
    connectAudio(in.left.data(), in.right.data(), out.left.data(), out.right.data());
    lilv_instance_run(instance, static_cast<std::uint32_t>(in.frames()));
}

// For example, 1000 frames in blocks of 300 give runs of 300, 300, 300 and 100 frames, each one
// with the ports moved to that block's offset.
void Lv2Plugin::runInBlocks(const host::StereoSignal& in, host::StereoSignal& out,
                            std::size_t blockSize) {
    for (std::size_t done = 0; done < in.frames(); done += blockSize) {
        const std::size_t n = std::min(blockSize, in.frames() - done);
        connectAudio(in.left.data() + done, in.right.data() + done, out.left.data() + done,
                     out.right.data() + done);
        lilv_instance_run(instance, static_cast<std::uint32_t>(n));
    }
}

void Lv2Plugin::runEmpty() {
    lilv_instance_run(instance, 0);
}

void Lv2Plugin::loadPreset(const std::string& presetUri) {
    LilvWorld* world = Lv2World::get().world();
    Node preset = uriNode(world, presetUri);
    LilvState* state = lilv_state_new_from_world(world, &uridMap().feature, preset.get());
    if (!state) throw std::runtime_error("preset <" + presetUri + "> cannot be read");
    // Counts the values the preset delivers and notes whether any of them is not exactly the size
    // of a float.
    struct Restore {
        Lv2Plugin* plugin;
        int values = 0;
        bool onlyFloats = true;
    } restore{this};
    auto setValue = [](const char* symbol, void* user, const void* value, std::uint32_t size,
                       std::uint32_t) {
        auto& r = *static_cast<Restore*>(user);
        r.onlyFloats = r.onlyFloats && size == sizeof(float);
        // Values that are not the size of a float are not written to any port, but they still
        // count in values.
        if (size == sizeof(float)) r.plugin->control(symbol) = *static_cast<const float*>(value);
        ++r.values;
    };
    lilv_state_restore(state, instance, setValue, &restore, 0, nullptr);
    lilv_state_free(state);
    // A preset with no values at all, or with any value that is not a float, is rejected even
    // after its float values have already been applied.
    if (!restore.onlyFloats || restore.values == 0)
        throw std::runtime_error("preset <" + presetUri + "> holds no port values as floats");
}

} // namespace zu::testing
