// zu-demo OUTDIR PLUGINDIR PLANDIR: renders the built-in sounds through every plug-in that has a
// plan, writing the input, each output and a picture of both into OUTDIR.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <stdexcept>

#include "audio_file.h"
#include "command_line.h"
#include "host.h"
#include "host_error.h"
#include "plan.h"
#include "plugin_instance.h"
#include "plugin_library.h"
#include "render.h"
#include "sounds.h"
#include "waveform_picture.h"

namespace {

namespace fs = std::filesystem;
using namespace zu;

// Every rendering, input file and picture uses this rate.
constexpr int kSampleRate = 44100;
constexpr VstInt32 kBlockSize = 512;

// A fresh library, host and instance for each rendering. The order is: open, program (only when it
// is 0 or above), settings, start at the rate and block size, render through processReplacing,
// stop.
host::StereoSignal render(const fs::path& pluginFile, const demo::Rendering& r,
                          const host::StereoSignal& input) {
    host::PluginLibrary library(pluginFile.string());
    host::Host h;
    host::PluginInstance instance(library, h);
    instance.dispatch(effOpen);
    if (r.program >= 0) instance.setProgram(r.program);
    for (const std::string& setting : r.settings)
        host::applySetting(instance, setting);
    instance.start(static_cast<float>(kSampleRate), kBlockSize);
    host::StereoSignal output = host::renderReplacing(instance, input, kBlockSize);
    instance.stop();
    return output;
}

// Plans are read in sorted file-name order, so the renderings come in a stable order; their
// entries are concatenated.
std::vector<demo::Rendering> readPlans(const fs::path& planDir) {
    std::error_code error;
    // The error_code overload does not throw; a missing path counts as no folder.
    if (!fs::is_directory(planDir, error))
        throw host::HostError("no folder of plans '" + planDir.string() + "'");
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(planDir))
        if (entry.path().extension() == ".plan") files.push_back(entry.path());
    if (files.empty())
        throw host::HostError("'" + planDir.string() + "' holds no plans (files named *.plan)");
    std::sort(files.begin(), files.end());
    std::vector<demo::Rendering> all;
    for (const auto& file : files) {
        const auto plan = demo::readPlan(file.string());
        all.insert(all.end(), plan.begin(), plan.end());
    }
    return all;
}

int renderDemo(const zu::host::CommandLine& line) {
    if (line.positional.size() != 3)
        throw zu::host::UsageError("expected OUTDIR PLUGINDIR PLANDIR");
    const fs::path outDir = line.positional[0], pluginDir = line.positional[1],
                   planDir = line.positional[2];
    std::error_code error;
    if (!fs::is_directory(pluginDir, error))
        throw host::HostError("no folder of plug-ins '" + pluginDir.string() + "'");
    const std::vector<demo::Rendering> renderings = readPlans(planDir);
    // Succeeds without error when the folder already exists.
    fs::create_directories(outDir, error);
    if (error)
        throw host::HostError("cannot make the folder '" + outDir.string() +
                              "': " + error.message());
    // Each sound's input WAV is written once, even if several renderings use it.
    std::set<std::string> written;
    for (const demo::Rendering& r : renderings) {
        const fs::path pluginFile = pluginDir / (r.plugin + ".so");
        // The input is rebuilt for every rendering, including repeats of a sound.
        const host::StereoSignal input = demo::makeSound(r.sound, kSampleRate);
        if (written.insert(r.sound).second)
            host::writeWavFile((outDir / ("input-" + r.sound + ".wav")).string(), input,
                               kSampleRate);
        const host::StereoSignal output = render(pluginFile, r, input);
        // Two renderings with the same plug-in and label write to the same files, and the later
        // one wins.
        const std::string stem = r.plugin + "-" + r.label;
        host::writeWavFile((outDir / (stem + ".wav")).string(), output, kSampleRate);
        std::string title = r.plugin + " on " + r.sound + ":";
        if (r.program >= 0) title += " program=" + std::to_string(r.program);
        for (const auto& s : r.settings)
            title += " " + s;
        demo::drawWaveforms((outDir / (stem + ".png")).string(), title, input, output, kSampleRate);
        // The stem is padded to 40 characters, so the file names line up in a column.
        std::printf("%-40s %s.wav, %s.png\n", stem.c_str(), (outDir / stem).c_str(),
                    (outDir / stem).c_str());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // The empty list means the tool takes no options with values.
    const zu::host::ToolInfo tool{
        "zu-demo",
        "usage: zu-demo OUTDIR PLUGINDIR PLANDIR\n"
        "Renders the built-in sounds through the plug-ins in PLUGINDIR as the plans in PLANDIR\n"
        "say, into OUTDIR: a WAV file and a PNG picture for each rendering.\n"
        "  -h, --help  this text\n"
        "  --version   the version of the tools\n",
        {}};
    return zu::host::runTool(tool, argc, argv, renderDemo);
}
