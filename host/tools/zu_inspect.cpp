// zu-inspect PLUGIN | DIR... | --scan: everything a host sees of a plug-in, or one line per
// plug-in file found, each loaded in a child process as a host's scan does.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "command_line.h"
#include "host.h"
#include "json_text.h"
#include "parameter_values.h"
#include "plugin_folders.h"
#include "plugin_instance.h"
#include "plugin_library.h"
#include "plugin_probe.h"
#include "render.h"

namespace {

using zu::host::jsonNumber;
using zu::host::jsonString;
using zu::host::PluginInstance;
using zu::host::UsageError;

const zu::host::ToolInfo kTool{
    "zu-inspect",
    "usage: zu-inspect PLUGIN [--param NAME=VALUE ...] [--json]\n"
    "       zu-inspect DIR|PLUGIN ... [--json]\n"
    "       zu-inspect --scan [--json]\n"
    "With one plug-in file: what a host sees of it (the record, the flags, the unique ID, every\n"
    "parameter with its texts in quotes and its range or choices, the programs).\n"
    "With folders, several files or --scan: one line per plug-in file (the .so files under\n"
    "each folder), each loaded in a child process, so that a damaged file gives one line\n"
    "(\"damaged: bus error while loading\"); exit 1 when any file did not load.\n"
    "  --param NAME=VALUE  show which normalised value a value gives and how it is shown\n"
    "                      (Frequency=6Hz, Tremolo=square, Volume=-6dB, Volume=0 (0 dB)\n"
    "                      or the normalised Volume=norm:0.5); ZuTarvel2's values are in\n"
    "                      the units its range shows (Mix=80%, Waveform=square)\n"
    "  --scan              the folders in VST_PATH (separated by ':'), or when it is not set\n"
    "                      ~/.vst, ~/.lxvst, /usr/local/lib/vst, /usr/local/lib/lxvst,\n"
    "                      /usr/lib/vst and /usr/lib/lxvst\n"
    "  --json              the same as JSON, for scripts\n"
    "  -h, --help          this text\n"
    "  --version           the version of the tools\n",
    {{"--param"}, {"--scan", false}, {"--json", false}}};

// Shows the four bytes of an ID in memory order, so on a little-endian machine the lowest byte
// comes first: 0x41424344 reads as "DCBA". Any byte outside 0x20 to 0x7E becomes a dot, so the
// text always has four characters.
std::string idText(VstInt32 id) {
    char bytes[4];
    std::memcpy(bytes, &id, sizeof(bytes));
    std::string text;
    for (char c : bytes)
        text += (c >= 0x20 && c < 0x7f) ? c : '.';
    return text;
}

// Names only these five flags, in this order whatever the bit order. Any other set bit is left
// out, and a value with none of them gives an empty list, printed as "()".
std::vector<std::string> flagNames(VstInt32 flags) {
    static const struct {
        VstInt32 bit;
        const char* name;
    } kFlags[] = {{effFlagsHasEditor, "HasEditor"},
                  {effFlagsHasClip, "HasClip"},
                  {effFlagsHasVu, "HasVu"},
                  {effFlagsCanMono, "CanMono"},
                  {effFlagsCanReplacing, "CanReplacing"}};
    std::vector<std::string> names;
    for (const auto& flag : kFlags)
        if (flags & flag.bit) names.emplace_back(flag.name);
    return names;
}

// The separator goes before each part once the text is non-empty, so leading empty parts add
// nothing: "", "a" gives "a".
std::string joined(const std::vector<std::string>& parts, const char* separator) {
    std::string text;
    for (const auto& part : parts)
        text += (text.empty() ? "" : separator) + part;
    return text;
}

std::string quoted(const std::string& text) {
    return '"' + text + '"';
}

void printRecord(const zu::host::PluginLibrary& library, PluginInstance& instance) {
    const AEffect& r = instance.record();
    std::printf("plug-in        %s (entry %s)\n", library.path().c_str(),
                library.entryName().c_str());
    // The hexadecimal shows the number as a host reads it, and the text shows its bytes in memory
    // order.
    std::printf("magic          0x%08X \"%s\" in memory\n", static_cast<unsigned>(r.magic),
                idText(r.magic).c_str());
    std::printf("unique ID      0x%08X \"%s\" in memory\n", static_cast<unsigned>(r.uniqueID),
                idText(r.uniqueID).c_str());
    std::printf("version        %d\n", r.version);
    std::printf("flags          %d (%s)\n", r.flags, joined(flagNames(r.flags), " ").c_str());
    std::printf("programs       %d\n", r.numPrograms);
    std::printf("parameters     %d\n", r.numParams);
    std::printf("inputs         %d\n", r.numInputs);
    std::printf("outputs        %d\n", r.numOutputs);
    std::printf("initial delay  %d\n", r.initialDelay);
    std::printf("qualities      realtime %d, offline %d\n", r.realQualities, r.offQualities);
    std::printf("io ratio       %g\n", static_cast<double>(r.ioRatio));
    // The value the dispatcher returns for effIdentify, shown the same way.
    std::printf("identify       0x%08X\n", static_cast<unsigned>(instance.dispatch(effIdentify)));
}

void printParameters(PluginInstance& instance) {
    std::printf("\nparameters (texts in quotes, as the host receives them)\n");
    // Columns of 3 and 14 characters; a longer quoted text pushes the rest of its row to the right
    // rather than being cut.
    std::printf("  %-3s %-14s %-14s %-14s %-9s %s\n", "#", "name", "display", "label", "value",
                "range");
    for (VstInt32 i = 0; i < instance.record().numParams; ++i) {
        // Quotes make each text's leading and trailing spaces visible, as in "Drive    ".
        const std::string name = quoted(instance.parameterName(i));
        const std::string display = quoted(instance.parameterDisplay(i));
        const std::string label = quoted(instance.parameterLabel(i));
        const double value = instance.getParameter(i);
        std::printf("  %-3d %-14s %-14s %-14s %.6f  %s\n", i, name.c_str(), display.c_str(),
                    label.c_str(), value, zu::host::probeRange(instance, i).describe().c_str());
    }
}

std::vector<std::string> programNames(PluginInstance& instance) {
    std::vector<std::string> names;
    // The current program is read first and set again after the walk, so listing the names leaves
    // the plug-in on the program it was on.
    const auto current = static_cast<VstInt32>(instance.dispatch(effGetProgram));
    for (VstInt32 p = 0; p < instance.record().numPrograms; ++p) {
        // programName takes no index, so each program is selected before its name is read.
        instance.setProgram(p);
        names.push_back(instance.programName());
    }
    instance.setProgram(current);
    return names;
}

struct Preview {
    std::string given;
    zu::host::Setting setting;
};

// One Preview per --param text, in the order given. Because inspect builds these first, an error
// from parseSetting ends the tool before anything is printed.
std::vector<Preview> previews(PluginInstance& instance, const std::vector<std::string>& given) {
    std::vector<Preview> result;
    for (const std::string& text : given)
        result.push_back({text, zu::host::parseSetting(instance, text)}); // restores the value
    return result;
}

std::string rangeJson(const zu::host::ParameterRange& range) {
    using Kind = zu::host::ParameterRange::Kind;
    // A numeric range passes its ends and its unit through jsonString, as texts.
    if (range.kind == Kind::numbers)
        return "{\"kind\": \"numbers\", \"lowest\": " + jsonString(range.lowest) +
               ", \"highest\": " + jsonString(range.highest) +
               ", \"unit\": " + jsonString(range.unit) + "}";
    // A choice range pairs each text with its value as a JSON number.
    if (range.kind == Kind::choices) {
        std::vector<std::string> choices;
        for (const auto& choice : range.choices)
            choices.push_back("{\"text\": " + jsonString(choice.text) +
                              ", \"value\": " + jsonNumber(choice.value) + "}");
        return "{\"kind\": \"choices\", \"choices\": [" + joined(choices, ", ") + "]}";
    }
    // Any other kind.
    return "{\"kind\": \"no texts\"}";
}

// Builds the JSON by hand with two-space indentation. The parameters are read before programNames
// switches programs, the same order as the text report.
std::string reportJson(const zu::host::PluginLibrary& library, PluginInstance& instance,
                       const std::vector<Preview>& shown) {
    const AEffect& r = instance.record();
    std::vector<std::string> flags;
    for (const auto& flag : flagNames(r.flags))
        flags.push_back(jsonString(flag));
    std::vector<std::string> parameters;
    for (VstInt32 i = 0; i < r.numParams; ++i)
        parameters.push_back("    {\"index\": " + std::to_string(i) +
                             ", \"name\": " + jsonString(instance.parameterName(i)) +
                             ", \"display\": " + jsonString(instance.parameterDisplay(i)) +
                             ", \"label\": " + jsonString(instance.parameterLabel(i)) +
                             ", \"value\": " + jsonNumber(instance.getParameter(i)) +
                             ", \"range\": " + rangeJson(zu::host::probeRange(instance, i)) + "}");
    std::vector<std::string> programs;
    for (const auto& name : programNames(instance))
        programs.push_back(jsonString(name));
    std::vector<std::string> previewed;
    for (const auto& p : shown)
        previewed.push_back("{\"given\": " + jsonString(p.given) +
                            ", \"index\": " + std::to_string(p.setting.index) +
                            ", \"value\": " + jsonNumber(p.setting.value) +
                            ", \"display\": " + jsonString(p.setting.display) + "}");
    return "{\n  \"path\": " + jsonString(library.path()) +
           ",\n  \"entry\": " + jsonString(library.entryName()) +
           ",\n  \"uniqueId\": " + std::to_string(r.uniqueID) +
           ",\n  \"uniqueIdText\": " + jsonString(idText(r.uniqueID)) +
           ",\n  \"version\": " + std::to_string(r.version) + ",\n  \"flags\": [" +
           joined(flags, ", ") + "]" + ",\n  \"inputs\": " + std::to_string(r.numInputs) +
           ",\n  \"outputs\": " + std::to_string(r.numOutputs) +
           ",\n  \"initialDelay\": " + std::to_string(r.initialDelay) + ",\n  \"parameters\": [\n" +
           joined(parameters, ",\n") + "\n  ]" + ",\n  \"programs\": [" + joined(programs, ", ") +
           "]" + ",\n  \"previews\": [" + joined(previewed, ", ") + "]\n}\n";
}

// Loads the plug-in in-process once checkPluginLoads has passed, sends effOpen and parses every
// --param before printing. With --json the report is therefore a single object.
int inspect(const std::string& path, const std::vector<std::string>& given, bool json) {
    zu::host::checkPluginLoads(path);
    zu::host::PluginLibrary library(path);
    zu::host::Host host;
    PluginInstance instance(library, host);
    instance.dispatch(effOpen);
    const std::vector<Preview> shown = previews(instance, given);
    if (json) {
        std::fputs(reportJson(library, instance, shown).c_str(), stdout);
        return 0;
    }
    printRecord(library, instance);
    printParameters(instance);
    std::printf("\nprograms\n");
    const std::vector<std::string> names = programNames(instance);
    for (std::size_t p = 0; p < names.size(); ++p)
        std::printf("  %-3zu \"%s\"\n", p, names[p].c_str());
    // The values section appears only when --param was given; %-11.9g shows the normalised value
    // with up to nine significant digits.
    if (!shown.empty()) std::printf("\nvalues\n");
    for (const auto& p : shown)
        std::printf("  %-24s %-11.9g \"%s\"\n", p.given.c_str(),
                    static_cast<double>(p.setting.value), p.setting.display.c_str());
    return 0;
}

// One plug-in file of a scan, loaded in a child: its line, or its JSON object.
std::string scanEntry(const std::string& path, bool json) {
    // probePlugin loads the file in a child and runs this callback there, and the callback's text
    // comes back as the result text when loading succeeded. The JSON form starts with a comma so
    // that it can follow "loaded": true directly.
    const zu::host::ProbeResult result =
        zu::host::probePlugin(path, [&](zu::host::PluginLibrary&, PluginInstance& instance) {
            const AEffect& r = instance.record();
            if (json)
                return ", \"uniqueId\": " + std::to_string(r.uniqueID) +
                       ", \"uniqueIdText\": " + jsonString(idText(r.uniqueID)) +
                       ", \"parameters\": " + std::to_string(r.numParams) +
                       ", \"programs\": " + std::to_string(r.numPrograms) +
                       ", \"inputs\": " + std::to_string(r.numInputs) +
                       ", \"outputs\": " + std::to_string(r.numOutputs) +
                       ", \"editor\": " + ((r.flags & effFlagsHasEditor) ? "true" : "false");
            // For example: ok, "ABCD", 3 parameters, 16 programs, 2 in, 2 out, editor.
            return "ok, \"" + idText(r.uniqueID) + "\", " + std::to_string(r.numParams) +
                   " parameters, " + std::to_string(r.numPrograms) + " programs, " +
                   std::to_string(r.numInputs) + " in, " + std::to_string(r.numOutputs) + " out" +
                   ((r.flags & effFlagsHasEditor) ? ", editor" : "");
        });
    std::string text = result.text;
    // The loader's messages name the file; the line names it once.
    if (const std::string named = "'" + path + "' "; text.rfind(named, 0) == 0)
        text.erase(0, named.size());
    if (json)
        return "  {\"path\": " + jsonString(path) + ", \"loaded\": " +
               (result.loaded ? "true" + text : "false, \"error\": " + jsonString(text)) + "}";
    return path + ": " + text;
}

int scan(const std::vector<std::string>& paths, bool json) {
    // pluginCandidates turns folders into the .so files under them; a folder without any such file
    // ends here with exit 1.
    const std::vector<std::string> candidates = zu::host::pluginCandidates(paths);
    if (candidates.empty()) throw zu::host::HostError("no plug-in files (.so) found");
    std::vector<std::string> entries;
    bool allLoaded = true;
    for (const std::string& path : candidates) {
        std::string entry = scanEntry(path, json);
        // Success is judged from the entry's own text, by the marker that a loaded entry carries.
        allLoaded &= entry.find(json ? "\"loaded\": true" : ": ok, ") != std::string::npos;
        // Text lines are printed as each file is probed, while JSON entries are held and printed
        // as one array at the end.
        if (!json) std::printf("%s\n", entry.c_str());
        entries.push_back(std::move(entry));
    }
    if (json) std::printf("[\n%s\n]\n", joined(entries, ",\n").c_str());
    // Exit 1 when any file failed to load, although every line has been printed.
    return allLoaded ? 0 : 1;
}

int run(const zu::host::CommandLine& line) {
    const bool json = line.has("--json");
    const std::vector<std::string> given = line.all("--param");
    if (line.has("--scan")) {
        // --scan works on the usual folders alone and takes neither paths nor --param.
        if (!line.positional.empty()) throw UsageError("--scan takes no files or folders");
        if (!given.empty()) throw UsageError("--param needs one PLUGIN file");
        return scan(zu::host::usualPluginFolders(), json);
    }
    if (line.positional.empty()) throw UsageError("expected a PLUGIN file, folders or --scan");
    const auto candidates = zu::host::pluginCandidates(line.positional);
    // Counts as one file only when the single argument is itself the only candidate; a folder
    // holding one .so yields a different path and is scanned, giving one line for its file.
    const bool oneFile = line.positional.size() == 1 && candidates.size() == 1 &&
                         candidates.front() == line.positional.front();
    if (oneFile) return inspect(line.positional.front(), given, json);
    // --param needs a single plug-in to parse its values against.
    if (!given.empty()) throw UsageError("--param needs one PLUGIN file");
    return scan(line.positional, json);
}

} // namespace

int main(int argc, char** argv) {
    // runTool gives exit 2 for a UsageError and 1 for a HostError, as the tests of the tools
    // expect.
    return zu::host::runTool(kTool, argc, argv, run);
}
