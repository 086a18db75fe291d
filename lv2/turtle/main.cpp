// zu-lv2-turtle PLUGIN DIR BINARY [--ui UI_BINARY] [--plan PLAN]: writes the Turtle files of
// PLUGIN's bundle into DIR. The presets are the defaults and, with a plan, one per rendering
// of the plan (named by its label, its settings over the defaults).
#include <algorithm>
#include <cctype>
#include <exception>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

#include "plan.h"
#include "plugins.h"
#include "turtle_writer.h"

namespace {

using namespace zu::lv2;

const PluginDescription& findPlugin(const std::string& name) {
    for (const PluginDescription* plugin : kPlugins)
        if (plugin->name == name) return *plugin;
    throw std::runtime_error("no plug-in '" + name + "'");
}

std::string lower(std::string_view text) {
    std::string s(text);
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// A parameter by index, symbol or name (case ignored).
std::size_t findParameter(const PluginDescription& plugin, const std::string& key) {
    const auto& parameters = plugin.parameters;
    if (!key.empty() && std::all_of(key.begin(), key.end(), ::isdigit)) {
        const std::size_t index = std::stoul(key);
        if (index < parameters.size()) return index;
    }
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (lower(parameters[i].symbol) == lower(key) || lower(parameters[i].name) == lower(key))
            return i;
    throw std::runtime_error("no parameter '" + key + "' in " + std::string(plugin.name));
}

std::vector<Preset> presets(const PluginDescription& plugin, const std::string& planPath) {
    Preset defaults{"default", {}};
    for (const zu::Parameter& p : plugin.parameters)
        defaults.values.push_back(p.defaultValue);
    std::vector<Preset> all{defaults};
    if (planPath.empty()) return all;
    for (const zu::demo::Rendering& rendering : zu::demo::readPlan(planPath)) {
        Preset preset{rendering.label, defaults.values};
        for (const std::string& setting : rendering.settings) {
            const auto equals = setting.find('=');
            if (equals == std::string::npos)
                throw std::runtime_error(planPath + ": '" + setting + "' is no setting");
            const std::size_t i = findParameter(plugin, setting.substr(0, equals));
            preset.values[i] = plugin.parameters[i].toUnits(std::stof(setting.substr(equals + 1)));
        }
        all.push_back(preset);
    }
    return all;
}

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
                                     "[--ui UI_BINARY] [--plan PLAN]");
        const PluginDescription& plugin = findPlugin(argv[1]);
        const std::string dir = argv[2];
        BundleFiles files{argv[3], {}};
        std::string plan;
        for (int i = 4; i + 1 < argc; i += 2) {
            const std::string option = argv[i];
            if (option == "--ui")
                files.uiBinary = argv[i + 1];
            else if (option == "--plan")
                plan = argv[i + 1];
            else
                throw std::runtime_error("unknown option '" + option + "'");
        }
        const std::vector<Preset> all = presets(plugin, plan);
        writeFile(dir + "/manifest.ttl",
                  [&](std::ostream& out) { writeManifest(out, plugin, files, all); });
        writeFile(dir + "/" + pluginFile(plugin),
                  [&](std::ostream& out) { writePlugin(out, plugin, !files.uiBinary.empty()); });
        writeFile(dir + "/" + kPresetsFile,
                  [&](std::ostream& out) { writePresets(out, plugin, all); });
    } catch (const std::exception& e) {
        std::cerr << "zu-lv2-turtle: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
