/*
 * Writes the three Turtle documents of an LV2 bundle (the manifest, the plug-in's description and
 * its presets) by streaming text straight into an output stream. Each writer starts with the
 * shared prefix block and then emits one subject after another. Subject URIs come from uris.h,
 * keyed by the plug-in's name, so the manifest and the other two files name the same subjects.
 * Strings go through quoted and numbers through decimal, so every literal is valid Turtle.
 */
#include "turtle_writer.h"

#include <charconv>

#include "ports.h"
#include "uris.h"

namespace zu::lv2 {

namespace {

// Ends with a blank line, so the first subject written after it stands apart from the prefixes.
constexpr const char* kPrefixes = R"(@prefix doap: <http://usefulinc.com/ns/doap#> .
@prefix lv2: <http://lv2plug.in/ns/lv2core#> .
@prefix opts: <http://lv2plug.in/ns/ext/options#> .
@prefix pprops: <http://lv2plug.in/ns/ext/port-props#> .
@prefix pset: <http://lv2plug.in/ns/ext/presets#> .
@prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .
@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .
@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .
@prefix units: <http://lv2plug.in/ns/extensions/units#> .
@prefix urid: <http://lv2plug.in/ns/ext/urid#> .

)";

// Nothing inside is escaped, so `uri` must already be a valid IRI between angle brackets.
std::string iri(const std::string& uri) {
    return "<" + uri + ">";
}

// A Turtle string: quotes and backslashes escaped.
std::string quoted(std::string_view text) {
    // Each quote or backslash gets a backslash before it, so the text a"b is written as "a\"b".
    std::string s = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') s += '\\';
        s += c;
    }
    return s + "\"";
}

// The LV2 unit of a parameter's unit, or none.
const char* unitTerm(Unit unit) {
    // The bits unit has no term of its own, so it is described inline as a blank node. Unit::none
    // gives null, and the caller then writes no units:unit line at all.
    switch (unit) {
    case Unit::hertz:
        return "units:hz";
    case Unit::percent:
        return "units:pc";
    case Unit::gain:
        return "units:coef";
    case Unit::frames:
        return "units:frame";
    case Unit::bits:
        return "[ a units:Unit ; rdfs:label \"bits\" ; units:symbol \"bits\" ; "
               "units:render \"%.0f bits\" ]";
    case Unit::none:
        break;
    }
    return nullptr;
}

// The plug-in's class in the LV2 core vocabulary.
const char* categoryClass(EffectCategory category) {
    // The waveshaper case, and any value not listed here, falls through to the waveshaper class.
    switch (category) {
    case EffectCategory::modulator:
        return "lv2:ModulatorPlugin";
    case EffectCategory::distortion:
        return "lv2:DistortionPlugin";
    case EffectCategory::waveshaper:
        break;
    }
    return "lv2:WaveshaperPlugin";
}

// Four audio ports with fixed indices from ports.h. Each block ends with " ;" because more ports
// of the same subject follow.
void writeAudioPorts(std::ostream& out) {
    static constexpr struct {
        std::uint32_t index;
        const char* direction;
        const char* symbol;
        const char* name;
    } kAudio[] = {{kInputLeft, "InputPort", "in_left", "Left in"},
                  {kInputRight, "InputPort", "in_right", "Right in"},
                  {kOutputLeft, "OutputPort", "out_left", "Left out"},
                  {kOutputRight, "OutputPort", "out_right", "Right out"}};
    for (const auto& port : kAudio)
        out << "    lv2:port [\n        a lv2:AudioPort , lv2:" << port.direction
            << " ;\n        lv2:index " << port.index << " ;\n        lv2:symbol \"" << port.symbol
            << "\" ;\n        lv2:name \"" << port.name << "\" ;\n    ] ;\n";
}

// The default is given in units through defaultUnits. Minimum, maximum and default go through
// decimal, so that whole numbers still read as decimals.
void writeControlPort(std::ostream& out, std::uint32_t index, const Parameter& p) {
    out << "    lv2:port [\n        a lv2:ControlPort , lv2:InputPort ;\n        lv2:index "
        << index << " ;\n        lv2:symbol " << quoted(p.symbol) << " ;\n        lv2:name "
        << quoted(p.name) << " ;\n        lv2:default " << decimal(defaultUnits(p))
        << " ;\n        lv2:minimum " << decimal(p.minimum) << " ;\n        lv2:maximum "
        << decimal(p.maximum) << " ;\n";
    if (const char* unit = unitTerm(p.unit)) out << "        units:unit " << unit << " ;\n";
    if (!p.choices.empty()) {
        // A parameter with exactly two choices over 0..1, such as {"Off", "On"}, is also marked as
        // toggled.
        const bool toggled = p.choices.size() == 2 && p.minimum == 0.0f && p.maximum == 1.0f;
        out << "        lv2:portProperty lv2:integer , lv2:enumeration"
            << (toggled ? " , lv2:toggled" : "") << " ;\n";
        // Scale points count up from the minimum: with a minimum of 2, the choices get the values
        // 2.0, 3.0, 4.0 and so on.
        for (std::size_t c = 0; c < p.choices.size(); ++c)
            out << "        lv2:scalePoint [ rdfs:label " << quoted(p.choices[c]) << " ; rdf:value "
                << decimal(p.minimum + static_cast<float>(c)) << " ] ;\n";
    } else if (p.stepped()) {
        // A stepped parameter without named choices is marked as integer only.
        out << "        lv2:portProperty lv2:integer ;\n";
    }
    // The block closes with " ;", because the enabled port always follows the control ports.
    out << "    ] ;\n";
}

} // namespace

// std::to_chars gives the shortest text that reads back as the same float. When that text has
// neither a point nor an exponent, ".0" is added so that Turtle reads a decimal rather than an
// integer: 1.0f gives "1.0", 0.25f stays "0.25", and 1e+20 keeps its exponent.
std::string decimal(float value) {
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    std::string text(buffer, end);
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

// The manifest's rdfs:seeAlso uses this same name, so the file must be written under it.
std::string pluginFile(const PluginDescription& plugin) {
    return std::string(plugin.name) + ".ttl";
}

void writeManifest(std::ostream& out, const PluginDescription& plugin, const BundleFiles& files,
                   const std::vector<Preset>& presets) {
    out << kPrefixes;
    // The plug-in subject in the manifest only points at its binary and at its description file.
    out << iri(pluginUri(plugin.name)) << "\n    a lv2:Plugin ;\n    lv2:binary <" << files.binary
        << "> ;\n    rdfs:seeAlso <" << pluginFile(plugin) << "> .\n";
    // A user interface is declared only when the bundle has a UI binary.
    if (!files.uiBinary.empty())
        out << "\n"
            << iri(uiUri(plugin.name)) << "\n    a ui:X11UI ;\n    ui:binary <" << files.uiBinary
            << "> ;\n    rdfs:seeAlso <" << pluginFile(plugin) << "> .\n";
    // Each preset is declared here as well, so hosts can find it; its values are in kPresetsFile.
    for (const Preset& preset : presets)
        out << "\n"
            << iri(presetUri(plugin.name, preset.name)) << "\n    a pset:Preset ;\n"
            << "    lv2:appliesTo " << iri(pluginUri(plugin.name)) << " ;\n    rdfs:label "
            << quoted(preset.name) << " ;\n    rdfs:seeAlso <" << kPresetsFile << "> .\n";
}

void writePlugin(std::ostream& out, const PluginDescription& plugin, bool withUi) {
    out << kPrefixes;
    // The plug-in subject stays open, with " ;" between properties, until the closing " ." below.
    out << iri(pluginUri(plugin.name)) << "\n    a lv2:Plugin , " << categoryClass(plugin.category)
        << " ;\n    doap:name " << quoted(plugin.label)
        << " ;\n    lv2:optionalFeature lv2:hardRTCapable ;\n";
    if (withUi) out << "    ui:ui " << iri(uiUri(plugin.name)) << " ;\n";
    writeAudioPorts(out);
    // The control ports follow in parameter order, each at the index given by controlPort(i).
    for (std::uint32_t i = 0; i < plugin.parameters.size(); ++i)
        writeControlPort(out, controlPort(i), plugin.parameters[i]);
    // The enabled port ends without punctuation, because what follows depends on whether a latency
    // port comes next.
    out << "    lv2:port [\n        a lv2:ControlPort , lv2:InputPort ;\n        lv2:index "
        << enabledPort(plugin)
        << " ;\n        lv2:symbol \"enabled\" ;\n        lv2:name \"Enabled\" ;\n"
           "        lv2:designation lv2:enabled ;\n        lv2:portProperty lv2:toggled ;\n"
           "        lv2:default 1 ;\n        lv2:minimum 0 ;\n        lv2:maximum 1 ;\n    ]";
    // The latency output port exists only for a nonzero latency, and its maximum is that latency
    // in frames.
    if (plugin.latencyFrames != 0)
        out << " ;\n    lv2:port [\n        a lv2:ControlPort , lv2:OutputPort ;\n"
               "        lv2:index "
            << latencyPort(plugin)
            << " ;\n        lv2:symbol \"latency\" ;\n        lv2:name \"Latency\" ;\n"
               "        lv2:designation lv2:latency ;\n"
               "        lv2:portProperty lv2:reportsLatency , lv2:integer ;\n"
               "        units:unit units:frame ;\n        lv2:minimum 0 ;\n        lv2:maximum "
            << plugin.latencyFrames << " ;\n    ]";
    // Closes the plug-in subject, whichever port came last.
    out << " .\n";
    // The UI subject also lives in the plug-in file, with the features and extension data it uses.
    if (withUi)
        out << "\n"
            << iri(uiUri(plugin.name))
            << "\n    a ui:X11UI ;\n"
               "    lv2:optionalFeature ui:parent , ui:resize , ui:idleInterface , ui:touch ,\n"
               "        opts:options , urid:map ;\n"
               "    opts:supportedOption ui:scaleFactor ;\n"
               "    lv2:extensionData ui:idleInterface , ui:showInterface .\n";
}

void writePresets(std::ostream& out, const PluginDescription& plugin,
                  const std::vector<Preset>& presets) {
    out << kPrefixes;
    for (const Preset& preset : presets) {
        out << iri(presetUri(plugin.name, preset.name)) << "\n    a pset:Preset ;\n"
            << "    lv2:appliesTo " << iri(pluginUri(plugin.name)) << " ;\n    rdfs:label "
            << quoted(preset.name);
        // Value i belongs to parameter i, so a preset may hold no more values than the plug-in has
        // parameters.
        for (std::size_t i = 0; i < preset.values.size(); ++i)
            out << " ;\n    lv2:port [ lv2:symbol " << quoted(plugin.parameters[i].symbol)
                << " ; pset:value " << decimal(preset.values[i]) << " ]";
        // A blank line separates one preset from the next.
        out << " .\n\n";
    }
}

} // namespace zu::lv2
