// zu-bench PLUGIN [--block N] [--seconds S] [--material S] [--param NAME=VALUE ...]: the
// processing cost of any VST 2 plug-in file, beside the copy and gain-loop floors, measured as
// zu-benchmarks does.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "command_line.h"
#include "plugin_probe.h"
#include "plugin_rows.h"
#include "suite.h"

namespace {

using zu::host::UsageError;

// The tool's name, its help text and the four options that parse reads.
const zu::host::ToolInfo kTool{
    "zu-bench",
    "usage: zu-bench PLUGIN [--block N] [--seconds S] [--material S] [--param NAME=VALUE ...]\n"
    "  --block N           frames per processing call (default 512)\n"
    "  --seconds S         least time of each of the three runs of a measurement (default 0.5)\n"
    "  --material S        seconds of each input the worst block is taken over (default 10)\n"
    "  --param NAME=VALUE  set a parameter, by name or index, to a value in its unit\n"
    "                      (Drive=70, Volume=-6dB; ZuTarvel2: Mix=80%, Waveform=square)\n"
    "                      or a normalised one (Drive=norm:0.7)\n"
    "  -h, --help          this text\n"
    "  --version           the version of the tools\n",
    {{"--block"}, {"--seconds"}, {"--material"}, {"--param"}}};

struct Options {
    std::string plugin;
    // Frames per processing call; parse rejects values below 1.
    VstInt32 block = zu::bench::kTargetBlock;
    double seconds = 0.5;
    double material = 10.0;
    std::vector<std::string> settings;
};

Options parse(const zu::host::CommandLine& line) {
    Options options;
    // Any option other than the first three is --param, and each occurrence adds one setting in
    // order.
    for (const auto& [option, value] : line.options) {
        if (option == "--block")
            options.block = zu::host::numberOf<VstInt32>(option, value);
        else if (option == "--seconds")
            options.seconds = zu::host::numberOf<double>(option, value);
        else if (option == "--material")
            options.material = zu::host::numberOf<double>(option, value);
        else
            options.settings.push_back(value);
    }
    const std::vector<std::string>& positional = line.positional;
    // Exactly one positional argument, the plug-in file.
    if (positional.size() != 1) throw UsageError("expected one PLUGIN file");
    options.plugin = positional[0];
    if (options.block < 1) throw UsageError("--block must be at least 1");
    // Written as !(x > 0) so that NaN is rejected too.
    if (!(options.seconds > 0.0)) throw UsageError("--seconds must be above 0");
    if (!(options.material > 0.0)) throw UsageError("--material must be above 0");
    return options;
}

// Repetitions per benchmark, passed to the library and used in the time estimate.
constexpr int kRepetitions = 3;

void measure(const Options& options, char* program) {
    std::string repetitions = "--benchmark_repetitions=" + std::to_string(kRepetitions);
    std::string shuffled = "--benchmark_enable_random_interleaving=true";
    // Fixed library flags: three repetitions, and random interleaving, which shuffles the order of
    // the runs. The strings must outlive Initialize's parsing, so they live in this frame.
    std::vector<char*> args = {program, repetitions.data(), shuffled.data()};
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());

    zu::bench::Suite suite(options.seconds, options.material);
    suite.addFloors({options.block});
    // For example, "as loaded, Drive=70" for one --param.
    std::string label = "as loaded";
    for (const std::string& setting : options.settings)
        label += ", " + setting;
    // The plug-in is named after its file stem, so "/x/ZuOverdrive.so" becomes "ZuOverdrive".
    suite.addPlugin(std::filesystem::path(options.plugin).stem().string(), options.plugin,
                    zu::bench::steadyRows(label, options.settings, {options.block}));
    // Each run is followed by the gain loop over as many calls: about twice its time.
    std::fprintf(stderr,
                 "zu-bench: the worst block of %zu inputs (%.3g s of sound each, three times), "
                 "then %zu timings of %d runs of at least %.3g s of processor time (about %.0f "
                 "s)\n",
                 suite.chosenWorstBlocks(), options.material, suite.chosenTimings(), kRepetitions,
                 options.seconds,
                 static_cast<double>(suite.chosenTimings()) * kRepetitions * 2 * options.seconds);
    // All measurements run before the library is shut down.
    suite.run();
    benchmark::Shutdown();
}

} // namespace

// Checks first that the plug-in loads, so a bad file fails before any benchmark is set up.
int main(int argc, char** argv) {
    return zu::host::runTool(kTool, argc, argv, [&](const zu::host::CommandLine& line) {
        const Options options = parse(line);
        zu::host::checkPluginLoads(options.plugin);
        measure(options, argv[0]);
        return 0;
    });
}
