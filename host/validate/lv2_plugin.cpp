/*
 * Loads an LV2 plug-in through lilv and gives it buffers of ours. lv2PluginsNamed lists the URIs
 * an argument names, using a world it frees before returning. Lv2Plugin keeps a world of the
 * installed data plus the context's bundle, finds the plug-in by URI and reads each port into an
 * Lv2Port. Lv2Instance sizes buffers from those ports, instantiates with InstanceFeatures and
 * connects every non-audio port. A caller activates it, passes audio channels to connect, and
 * repeats prepare, run and answerWork.
 */
#include "lv2_plugin.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/port-props/port-props.h>
#include <lv2/resize-port/resize-port.h>

#include <cstring>
#include <filesystem>

#include "host_error.h"

namespace zu::validate {

namespace {

// The smallest buffer an atom port gets.
constexpr std::uint32_t kAtomBytes = 8192;

std::string text(const LilvNode* node) {
    // A missing node reads as an empty string, a URI node as its URI, and any other node as its
    // string form.
    if (node == nullptr) return "";
    if (lilv_node_is_uri(node)) return lilv_node_as_uri(node);
    return lilv_node_as_string(node);
}

float number(LilvNode* node) {
    // Takes ownership: the node is freed here, and a value that is absent or not a number gives
    // NaN.
    const float value = node != nullptr && (lilv_node_is_float(node) || lilv_node_is_int(node))
                            ? lilv_node_as_float(node)
                            : NAN;
    lilv_node_free(node);
    return value;
}

// A bundle folder as lilv names it: a file URI ending in a slash.
LilvNode* bundleNode(LilvWorld* world, const std::string& folder) {
    // Made absolute and normalised, then given a trailing slash: a.lv2 named from /tmp becomes the
    // URI of /tmp/a.lv2/.
    std::string path = std::filesystem::absolute(folder).lexically_normal().string();
    if (path.back() != '/') path += '/';
    return lilv_new_file_uri(world, nullptr, path.c_str());
}

} // namespace

float Lv2Port::startValue() const {
    if (!std::isnan(defaultValue)) return defaultValue;
    if (!std::isnan(minimum)) return minimum;
    return 0.0f;
}

std::vector<std::string> lv2PluginsNamed(const std::string& argument, std::string& bundle) {
    std::vector<std::string> uris;
    const bool folder = std::filesystem::is_directory(argument);
    // An argument that is neither a folder nor contains a colon names no bundle or URI, so no data
    // is loaded.
    if (!folder && argument.find(':') == std::string::npos) return uris;
    LilvWorld* world = lilv_world_new();
    lilv_world_load_all(world);
    LilvNode* bundleUri = nullptr;
    if (folder) {
        bundle = argument;
        bundleUri = bundleNode(world, argument);
        lilv_world_load_bundle(world, bundleUri);
    }
    const LilvPlugins* all = lilv_world_get_all_plugins(world);
    LILV_FOREACH(plugins, i, all) {
        const LilvPlugin* p = lilv_plugins_get(all, i);
        const std::string uri = lilv_node_as_uri(lilv_plugin_get_uri(p));
        // A folder matches every plug-in whose bundle URI equals the folder's; otherwise only the
        // exact URI matches.
        if (folder ? lilv_node_equals(lilv_plugin_get_bundle_uri(p), bundleUri) : uri == argument)
            uris.push_back(uri);
    }
    lilv_node_free(bundleUri);
    // The URIs were copied into strings, so the world can be freed before returning.
    lilv_world_free(world);
    return uris;
}

Lv2Plugin::Lv2Plugin(CaseContext& context) : context(context), world(lilv_world_new()) {
    context.step("loading the bundles' data");
    lilv_world_load_all(world);
    // The context's bundle is loaded on top of the installed data when a path is given.
    if (!context.pluginPath.empty()) {
        LilvNode* bundle = bundleNode(world, context.pluginPath);
        lilv_world_load_bundle(world, bundle);
        lilv_node_free(bundle);
    }
    LilvNode* uri = lilv_new_uri(world, context.pluginUri.c_str());
    plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), uri);
    lilv_node_free(uri);
    if (plugin == nullptr) {
        // A throwing constructor gets no destructor call, so the world is freed here.
        lilv_world_free(world);
        throw host::HostError("no LV2 plug-in <" + context.pluginUri + "> in the data");
    }
    context.step("reading the ports");
    // Nodes from node() belong to the plug-in and are freed in its destructor, so the loop frees
    // only what lilv_port_get and the range hand over.
    const LilvNode* latency = node(LV2_CORE__latency);
    for (std::uint32_t i = 0; i < lilv_plugin_get_num_ports(plugin); ++i) {
        const LilvPort* port = lilv_plugin_get_port_by_index(plugin, i);
        Lv2Port p{};
        p.index = i;
        p.symbol = text(lilv_port_get_symbol(plugin, port));
        p.input = lilv_port_is_a(plugin, port, node(LV2_CORE__InputPort));
        p.output = lilv_port_is_a(plugin, port, node(LV2_CORE__OutputPort));
        p.optional = lilv_port_has_property(plugin, port, node(LV2_CORE__connectionOptional));
        // The first matching class wins, in the order audio, control, CV, atom.
        p.type = lilv_port_is_a(plugin, port, node(LV2_CORE__AudioPort)) ? Lv2Port::Type::audio
                 : lilv_port_is_a(plugin, port, node(LV2_CORE__ControlPort))
                     ? Lv2Port::Type::control
                 : lilv_port_is_a(plugin, port, node(LV2_CORE__CVPort))   ? Lv2Port::Type::cv
                 : lilv_port_is_a(plugin, port, node(LV2_ATOM__AtomPort)) ? Lv2Port::Type::atom
                                                                          : Lv2Port::Type::unknown;
        LilvNode* designation = lilv_port_get(plugin, port, node(LV2_CORE__designation));
        // Latency counts as reported either by the reportsLatency property or by a designation
        // equal to lv2:latency.
        p.reportsLatency = lilv_port_has_property(plugin, port, node(LV2_CORE__reportsLatency)) ||
                           (designation != nullptr && lilv_node_equals(designation, latency));
        lilv_node_free(designation);
        LilvNode* def = nullptr;
        LilvNode* min = nullptr;
        LilvNode* max = nullptr;
        lilv_port_get_range(plugin, port, &def, &min, &max);
        p.defaultValue = number(def);
        p.minimum = number(min);
        p.maximum = number(max);
        if (LilvScalePoints* points = lilv_port_get_scale_points(plugin, port)) {
            LILV_FOREACH(scale_points, s, points) {
                const LilvNode* value =
                    lilv_scale_point_get_value(lilv_scale_points_get(points, s));
                if (value != nullptr && (lilv_node_is_float(value) || lilv_node_is_int(value)))
                    p.scalePoints.push_back(lilv_node_as_float(value));
            }
            lilv_scale_points_free(points);
        }
        if (p.type == Lv2Port::Type::atom) {
            const float minimumSize =
                number(lilv_port_get(plugin, port, node(LV2_RESIZE_PORT__minimumSize)));
            // A missing size, or one below 8192, gives 8192; larger sizes round up to whole 8-byte
            // words, so 10001 becomes 10008 and 10000 stays.
            p.atomBytes = std::isnan(minimumSize) || minimumSize < kAtomBytes
                              ? kAtomBytes
                              : static_cast<std::uint32_t>(minimumSize + 7) / 8 * 8;
        }
        // Audio ports not marked as inputs count as outputs.
        if (p.type == Lv2Port::Type::audio) ++(p.input ? audioInputs : audioOutputs);
        ports.push_back(std::move(p));
    }
}

Lv2Plugin::~Lv2Plugin() {
    for (LilvNode* n : nodes)
        lilv_node_free(n);
    lilv_world_free(world);
}

const LilvNode* Lv2Plugin::node(const char* uri) {
    // Each call makes a new node, even for a URI asked for before.
    nodes.push_back(lilv_new_uri(world, uri));
    return nodes.back();
}

std::vector<std::string> Lv2Plugin::features(bool required) {
    LilvNodes* list = required ? lilv_plugin_get_required_features(plugin)
                               : lilv_plugin_get_optional_features(plugin);
    std::vector<std::string> uris;
    // The URIs are copied out before lilv's list is freed.
    LILV_FOREACH(nodes, i, list)
    uris.push_back(text(lilv_nodes_get(list, i)));
    lilv_nodes_free(list);
    return uris;
}

bool Lv2Plugin::needs(const char* feature) {
    for (const std::string& uri : features(true))
        if (uri == feature) return true;
    return false;
}

bool Lv2Plugin::needsFixedBlocks() {
    return needs(LV2_BUF_SIZE__fixedBlockLength) || needs(LV2_BUF_SIZE__powerOf2BlockLength);
}

// controls and atoms are sized to the port count, so both are indexed by port index; cv stays
// empty until the CV ports are counted.
Lv2Instance::Lv2Instance(Lv2Plugin& plugin, double rate, int maxBlock)
    : plugin(plugin), controls(plugin.ports.size(), 0.0f), instance(nullptr),
      features(plugin.urids, rate, maxBlock, plugin.needsFixedBlocks()), atoms(plugin.ports.size()),
      cv(0, 0), worker(nullptr) {
    int cvPorts = 0;
    for (const Lv2Port& p : plugin.ports) {
        if (p.type == Lv2Port::Type::control) controls[p.index] = p.startValue();
        // Atom buffers are made of 64-bit words, so each sequence header is 8-byte aligned; 8192
        // bytes give 1024 words.
        if (p.type == Lv2Port::Type::atom) atoms[p.index].assign(p.atomBytes / 8, 0);
        if (p.type == Lv2Port::Type::cv) ++cvPorts;
    }
    cv = Channels(cvPorts, maxBlock);
    // Instantiation comes after the buffers are sized, since the connections below point into them
    // and the vectors must not grow afterwards.
    instance = lilv_plugin_instantiate(plugin.plugin, rate, features.list());
    if (instance == nullptr)
        throw host::HostError("instantiate returned null at " + std::to_string(rate) + " Hz");
    plugin.context.count("instances", 1);
    worker = static_cast<const LV2_Worker_Interface*>(
        lilv_instance_get_extension_data(instance, LV2_WORKER__interface));
    int cvAt = 0;
    for (const Lv2Port& p : plugin.ports) {
        void* buffer = nullptr;
        if (p.type == Lv2Port::Type::control) buffer = &controls[p.index];
        if (p.type == Lv2Port::Type::atom) buffer = atoms[p.index].data();
        // CV ports take the cv channels in port order.
        if (p.type == Lv2Port::Type::cv) buffer = cv.channel(cvAt++);
        if (buffer != nullptr) lilv_instance_connect_port(instance, p.index, buffer);
    }
    prepare();
}

Lv2Instance::~Lv2Instance() {
    // An instance that is still active is deactivated before it is freed.
    if (active) lilv_instance_deactivate(instance);
    lilv_instance_free(instance);
}

void Lv2Instance::activate() {
    lilv_instance_activate(instance);
    active = true;
}

void Lv2Instance::deactivate() {
    lilv_instance_deactivate(instance);
    active = false;
}

void Lv2Instance::connect(float* const* in, float* const* out) {
    int input = 0;
    int output = 0;
    for (const Lv2Port& p : plugin.ports)
        if (p.type == Lv2Port::Type::audio)
            lilv_instance_connect_port(instance, p.index, p.input ? in[input++] : out[output++]);
}

void Lv2Instance::prepare() {
    const LV2_URID sequence = plugin.urids.map(LV2_ATOM__Sequence);
    const LV2_URID chunk = plugin.urids.map(LV2_ATOM__Chunk);
    for (const Lv2Port& p : plugin.ports) {
        if (p.type != Lv2Port::Type::atom) continue;
        auto* atom = reinterpret_cast<LV2_Atom_Sequence*>(atoms[p.index].data());
        if (p.input) {
            // An empty input sequence: its size covers only the body header, so the plug-in finds
            // no events.
            atom->atom.size = sizeof(LV2_Atom_Sequence_Body);
            atom->atom.type = sequence;
            atom->body.unit = 0;
            atom->body.pad = 0;
        } else {
            // An output states its room as a chunk: the whole buffer less the 8-byte atom header,
            // which is 8184 for 8192.
            atom->atom.size = p.atomBytes - static_cast<std::uint32_t>(sizeof(LV2_Atom));
            atom->atom.type = chunk;
        }
    }
}

void Lv2Instance::answerWork() {
    features.answerWork(lilv_instance_get_handle(instance), worker);
}

std::string Lv2Instance::nonFiniteControlOutput() const {
    // The first such port, in port order, is the one reported.
    for (const Lv2Port& p : plugin.ports)
        if (p.type == Lv2Port::Type::control && p.output && !std::isfinite(controls[p.index]))
            return p.symbol;
    return "";
}

} // namespace zu::validate
