// An LV2 plug-in as a case loads it in its child process through lilv: the world with the
// installed bundles' data (and the named bundle's), the plug-in found by its URI, its ports,
// and instances with every port connected to buffers of ours.
#pragma once

#include <lilv/lilv.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "case_context.h"
#include "lv2_features.h"
#include "plugin_under_test.h"

namespace zu::validate {

struct Lv2Port {
    enum class Type { audio, control, cv, atom, unknown };
    std::uint32_t index;
    std::string symbol;
    Type type;
    bool input;
    bool output;
    bool optional;       // lv2:connectionOptional
    bool reportsLatency; // lv2:reportsLatency or designated lv2:latency
    float minimum = NAN; // NaN where the data gives none
    float maximum = NAN;
    float defaultValue = NAN;
    std::vector<float> scalePoints;
    std::uint32_t atomBytes = 0; // an atom port's buffer size (rsz:minimumSize, at least 8192)

    // The value a host starts a control input at: the default, else the minimum, else 0.
    float startValue() const;
};

// The URIs of the LV2 plug-ins an argument names: a bundle folder (every plug-in in it) or a
// plug-in URI. Empty when it names neither. `bundle` is the folder for a bundle argument.
std::vector<std::string> lv2PluginsNamed(const std::string& argument, std::string& bundle);

class Lv2Plugin {
public:
    // Loads the data (step "loading"); throws host::HostError when the plug-in is not found.
    explicit Lv2Plugin(CaseContext& context);
    ~Lv2Plugin();
    Lv2Plugin(const Lv2Plugin&) = delete;
    Lv2Plugin& operator=(const Lv2Plugin&) = delete;

    // A node for `uri`, freed with the plug-in.
    const LilvNode* node(const char* uri);
    std::vector<std::string> features(bool required);
    bool needs(const char* feature);
    // Requires every run to have the same number of frames (fixed or power-of-2 block lengths).
    bool needsFixedBlocks();

    CaseContext& context;
    LilvWorld* world;
    const LilvPlugin* plugin = nullptr;
    std::vector<Lv2Port> ports;
    UridMap urids;
    int audioInputs = 0;
    int audioOutputs = 0;

private:
    std::vector<LilvNode*> nodes;
};

// One instance, every port connected: audio and CV to the channels given to connect(), control
// ports to `controls`, atom ports to empty sequences (inputs) and room for events (outputs).
class Lv2Instance {
public:
    // Throws host::HostError when instantiation fails. Not yet activated.
    Lv2Instance(Lv2Plugin& plugin, double rate, int maxBlock);
    ~Lv2Instance();
    Lv2Instance(const Lv2Instance&) = delete;
    Lv2Instance& operator=(const Lv2Instance&) = delete;

    void activate();
    void deactivate();
    // Audio inputs to the channels of `in`, audio outputs to those of `out`.
    void connect(float* const* in, float* const* out);
    // Empties the atom inputs and makes room in the atom outputs; then run().
    void prepare();
    void run(std::uint32_t frames) { lilv_instance_run(instance, frames); }
    // Answers the worker's requests of the runs since the last call.
    void answerWork();
    // The symbol of the first control output that is not finite, or "".
    std::string nonFiniteControlOutput() const;
    const LV2_Feature* const* featureList() const { return features.list(); }

    Lv2Plugin& plugin;
    std::vector<float> controls; // by port index
    LilvInstance* instance;

private:
    InstanceFeatures features;
    std::vector<std::vector<std::uint64_t>> atoms; // by port index, 8-byte aligned
    Channels cv;
    const LV2_Worker_Interface* worker;
    bool active = false;
};

} // namespace zu::validate
