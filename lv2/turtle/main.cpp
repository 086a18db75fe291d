// zu-lv2-turtle PLUGIN DIR BINARY [--ui UI_BINARY]: writes the Turtle files of PLUGIN's bundle
// into DIR: the manifest, the plug-in's description and its presets.
#include <exception>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

#include "plugins.h"
#include "turtle_writer.h"

namespace {

using namespace zu::lv2;
using zu::Parameter;

// Throws on an unknown name; main reports it and exits with 1.
const PluginDescription& findPlugin(const std::string& name) {
    for (const PluginDescription* plugin : kPlugins)
        if (plugin->name == name) return *plugin;
    throw std::runtime_error("no plug-in '" + name + "'");
}

// The defaults, then each factory preset: its settings over the defaults, in units.
std::vector<Preset> allPresets(const PluginDescription& plugin) {
    // The defaults preset comes first, with one value in units per parameter in port order.
    Preset defaults{"default", {}};
    for (const Parameter& p : plugin.parameters)
        defaults.values.push_back(defaultUnits(p));
    std::vector<Preset> all{defaults};
    for (const FactoryPreset& factory : plugin.presets) {
        // Each factory preset starts from a copy of the defaults and overrides only its listed
        // indices. at() throws out_of_range on an index past the table, which main reports like
        // any other error.
        Preset preset{factory.name, defaults.values};
        for (const PresetSetting& s : factory.settings)
            preset.values.at(static_cast<std::size_t>(s.index)) =
                plugin.parameters[static_cast<std::size_t>(s.index)].toUnits(s.normalised);
        all.push_back(preset);
    }
    return all;
}

// A failed open or write leaves the stream failed, so the single check after flush reports either
// as an exception.
void writeFile(const std::string& path, auto write) {
    std::ofstream out(path);
    write(out);
    if (!out.flush()) throw std::runtime_error("cannot write '" + path + "'");
}

} // namespace

int main(int argc, char** argv) {
    try {
        if (argc < 4)
            throw std::runtime_error("usage: zu-lv2-turtle PLUGIN DIR BINARY "
                                     "[--ui UI_BINARY]");
        const PluginDescription& plugin = findPlugin(argv[1]);
        const std::string dir = argv[2];
        BundleFiles files{argv[3], {}};
        // Only PLUGIN DIR BINARY, or those followed by exactly --ui UI_BINARY, are accepted; five
        // arguments, or six with another flag, throw.
        if (argc == 6 && std::string(argv[4]) == "--ui")
            files.uiBinary = argv[5];
        else if (argc != 4)
            throw std::runtime_error("unknown arguments after '" + std::string(argv[3]) + "'");
        // Computed once and shared by the manifest writer and the presets writer.
        const std::vector<Preset> all = allPresets(plugin);
        writeFile(dir + "/manifest.ttl",
                  [&](std::ostream& out) { writeManifest(out, plugin, files, all); });
        writeFile(dir + "/" + pluginFile(plugin),
                  [&](std::ostream& out) { writePlugin(out, plugin, !files.uiBinary.empty()); });
        writeFile(dir + "/" + kPresetsFile,
                  [&](std::ostream& out) { writePresets(out, plugin, all); });
    } catch (const std::exception& e) {
        // Usage errors, unknown plug-ins, bad preset indices and failed writes all end here with
        // exit status 1.
        std::cerr << "zu-lv2-turtle: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
