// zu-render PLUGIN IN OUT [options]: a sound file through a plug-in into another sound file.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "audio_file.h"
#include "child_process.h"
#include "command_line.h"
#include "file_render.h"
#include "host.h"
#include "host_error.h"
#include "output_format.h"
#include "parameter_values.h"
#include "pending_output.h"
#include "plugin_instance.h"
#include "plugin_library.h"
#include "plugin_probe.h"
#include "render.h"

namespace {

using zu::host::HostError;
using zu::host::UsageError;

// The option table for runTool: each entry names a long option and, where given, whether it takes
// a value and its short form. parse() below matches the collected options by these long names
// only.
const zu::host::ToolInfo kTool{
    "zu-render",
    "usage: zu-render PLUGIN IN OUT [options]\n"
    "Renders the sound file IN through the plug-in into OUT, block by block.\n"
    "IN is any file libsndfile reads. A mono file feeds both inputs of the plug-in and OUT is\n"
    "stereo; a file of more than two channels needs --channels. OUT is written under a\n"
    "temporary name beside it and put in place when complete; it may not be IN.\n"
    "\n"
    "  --param NAME=VALUE  set a parameter (by name or index, after --program) to a value\n"
    "                      as the plug-in shows it, a number always in its unit:\n"
    "                      Frequency=6Hz, Volume=0 (0 dB), Tremolo=square, Drive=70;\n"
    "                      ZuTarvel2, which shows none, in its own units: Mix=80%,\n"
    "                      Waveform=square, 'Output volume=1.5' (a gain factor);\n"
    "                      or to a normalised value from 0 to 1 written norm:0.25\n"
    "  --program N         select program N first\n"
    "  --block N           frames per processing call, 1 to 65536 (default 512)\n"
    "  --channels L,R      the input channels (from 1) fed to the plug-in's left and right\n"
    "  --tail SECONDS      render this much silence after the input (delays, echoes),\n"
    "                      up to 3600\n"
    "  --latency N         drop the first N frames of output and render N more at the end,\n"
    "                      so that a delaying plug-in's output lines up with the input\n"
    "                      (up to 1000000)\n"
    "  --hang-limit S      stop the render when the plug-in finishes no block for S\n"
    "                      seconds, taken as hung (default 10, up to 3600; 0: no limit)\n"
    "\n"
    "Output format (as sox): the container from OUT's extension (wav, flac, aiff, ogg, ...),\n"
    "the input's sample encoding and depth unless given; integer samples of up to 24 bits\n"
    "get triangular dither. A WAV file that would outgrow 4 GiB is written as RF64.\n"
    "  -b, --bits N        16, 24 or 32 (64 with -e float)\n"
    "  -e, --encoding E    signed or float\n"
    "  -D, --no-dither     round to integer samples without dither\n"
    "\n"
    "  -n, --no-overwrite  never replace an existing OUT\n"
    "  -y, --overwrite     replace an existing OUT, a write-protected one too (by default\n"
    "                      only one that may be written)\n"
    "  -q, --quiet         print nothing but warnings and errors\n"
    "  -h, --help          this text\n"
    "  --version           the version of the tools\n"
    "Prints the settings applied and a summary to stderr, and progress when it is a terminal.\n"
    "Exit codes: 0 done, 1 error (one line), 2 wrong command line.\n",
    {{"--param"},
     {"--program"},
     {"--block"},
     {"--channels"},
     {"--tail"},
     {"--latency"},
     {"--hang-limit"},
     {"--bits", true, "-b"},
     {"--encoding", true, "-e"},
     {"--no-dither", false, "-D"},
     {"--no-overwrite", false, "-n"},
     {"--overwrite", false, "-y"},
     {"--quiet", false, "-q"}}};

// Beyond these a render only wastes memory or time: no host calls with larger blocks, and no
// plug-in delays or rings that long.
constexpr int kMaxBlock = 65536;
// 3600 s at 192 kHz is 691,200,000 tail frames, far inside the 64-bit frame counts used by
// render().
constexpr int kMaxTailSeconds = 3600;
// This caps the frames dropped at the start and rendered again at the end, so the total grows by
// at most a million frames.
constexpr long long kMaxLatency = 1000000;
// A plug-in that finishes no block for this long has hung: a block of the largest size at
// 192 kHz is a third of a second of sound.
constexpr double kDefaultHangSeconds = 10;
// Zero is allowed and means no hang limit; parse() rejects anything above this.
constexpr int kMaxHangSeconds = 3600;

// The parsed command line; a member keeps its default when its option is absent. samples with bits
// 0 and an empty encoding asks for the input's own encoding and depth.
struct Options {
    std::string plugin, input, output;
    std::vector<std::string> settings;
    std::optional<int> program;
    int block = 512;
    // Counted from 1 as typed; chooseChannels() turns the pair into 0-based indices and checks it
    // against the file.
    std::optional<std::pair<int, int>> channels; // from 1
    double tailSeconds = 0;
    long long latency = 0;
    double hangSeconds = kDefaultHangSeconds; // 0: no limit
    zu::host::SampleRequest samples;
    bool dither = true;
    zu::host::Replace replace = zu::host::Replace::unlessWriteProtected;
    bool quiet = false;
};

// Splits at the first comma: "1,2" gives {1, 2}, while "3" or "0,1" is a usage error. Whether the
// channels exist is checked later, once the file's channel count is known.
std::pair<int, int> channelPair(const std::string& text) {
    const auto comma = text.find(',');
    if (comma == std::string::npos) throw UsageError("--channels reads L,R (such as 1,2)");
    const int left = zu::host::numberOf<int>("--channels", text.substr(0, comma));
    const int right = zu::host::numberOf<int>("--channels", text.substr(comma + 1));
    if (left < 1 || right < 1) throw UsageError("--channels counts channels from 1");
    return {left, right};
}

// Options are read in command-line order, so a repeated single-valued option keeps its last value,
// while every --param is kept, in order. The ranges are checked only after the loop, against the
// final values.
Options parse(const zu::host::CommandLine& line) {
    Options o;
    for (const auto& [option, value] : line.options) {
        if (option == "--param")
            o.settings.push_back(value);
        else if (option == "--program")
            o.program = zu::host::numberOf<int>(option, value);
        else if (option == "--block")
            o.block = zu::host::numberOf<int>(option, value);
        else if (option == "--channels")
            o.channels = channelPair(value);
        else if (option == "--tail")
            o.tailSeconds = zu::host::numberOf<double>(option, value);
        else if (option == "--latency")
            o.latency = zu::host::numberOf<long long>(option, value);
        else if (option == "--hang-limit")
            o.hangSeconds = zu::host::numberOf<double>(option, value);
        else if (option == "--bits")
            o.samples.bits = zu::host::numberOf<int>(option, value);
        else if (option == "--encoding")
            o.samples.encoding = value;
        else if (option == "--no-dither")
            o.dither = false;
        else if (option == "--no-overwrite")
            o.replace = zu::host::Replace::never;
        else if (option == "--overwrite")
            o.replace = zu::host::Replace::always;
        else if (option == "--quiet")
            o.quiet = true;
    }
    // The plug-in, the input and the output must all be given, and nothing else.
    if (line.positional.size() != 3) throw UsageError("expected PLUGIN IN OUT");
    o.plugin = line.positional[0];
    o.input = line.positional[1];
    o.output = line.positional[2];
    // The loop keeps only whichever of -n and -y came last, so the clash is found with has() on
    // the raw line.
    if (line.has("--no-overwrite") && line.has("--overwrite"))
        throw UsageError("-n and -y contradict each other");
    if (o.block < 1 || o.block > kMaxBlock)
        throw UsageError("--block takes 1 to " + std::to_string(kMaxBlock) + " frames");
    // Written as a negated range test so that a NaN, which fails both comparisons, is rejected
    // too.
    if (!(o.tailSeconds >= 0 && o.tailSeconds <= kMaxTailSeconds))
        throw UsageError("--tail takes 0 to " + std::to_string(kMaxTailSeconds) + " seconds");
    if (o.latency < 0 || o.latency > kMaxLatency)
        throw UsageError("--latency takes 0 to " + std::to_string(kMaxLatency) + " frames");
    if (!(o.hangSeconds >= 0 && o.hangSeconds <= kMaxHangSeconds))
        throw UsageError("--hang-limit takes 0 to " + std::to_string(kMaxHangSeconds) + " seconds");
    // Zero means the option was not given. 64 is accepted here whatever the encoding; its pairing
    // with float is not checked in this function.
    if (o.samples.bits != 0 && o.samples.bits != 16 && o.samples.bits != 24 &&
        o.samples.bits != 32 && o.samples.bits != 64)
        throw UsageError("--bits takes 16, 24 or 32 (64 with -e float)");
    if (!o.samples.encoding.empty() && o.samples.encoding != "signed" &&
        o.samples.encoding != "float")
        throw UsageError("--encoding takes signed or float, not '" + o.samples.encoding + "'");
    return o;
}

// The input channels fed to the plug-in, from 0.
std::pair<std::size_t, std::size_t> chooseChannels(const Options& o, std::size_t channels) {
    // Both channels are validated against the larger one: a stereo file with --channels 1,3 fails
    // because 3 > 2. The result is shifted to 0-based, so 1,2 becomes {0, 1}.
    if (o.channels) {
        const auto [left, right] = *o.channels;
        if (static_cast<std::size_t>(std::max(left, right)) > channels)
            throw HostError("'" + o.input + "' has " + std::to_string(channels) +
                            " channels, no channel " + std::to_string(std::max(left, right)));
        return {static_cast<std::size_t>(left - 1), static_cast<std::size_t>(right - 1)};
    }
    // Without --channels, a mono file gives {0, 0}, feeding channel 0 to both plug-in inputs, and
    // a stereo file gives {0, 1}.
    if (channels > 2)
        throw HostError("'" + o.input + "' has " + std::to_string(channels) +
                        " channels: pick two with --channels L,R (such as --channels 1,2)");
    return {0, channels - 1};
}

// Prints the plug-in's file name, its current program number and name, then one row per parameter:
// index, name, shown value with label, normalised value, and the --param text that set it. If a
// parameter was given twice, the later text wins, because the inner loop overwrites from.
void printSettings(zu::host::PluginInstance& instance, const Options& o,
                   const std::vector<std::pair<zu::host::Setting, std::string>>& given) {
    std::fprintf(
        stderr, "%s, program %d \"%s\":\n", std::filesystem::path(o.plugin).filename().c_str(),
        static_cast<int>(instance.dispatch(effGetProgram)), instance.programName().c_str());
    for (VstInt32 i = 0; i < instance.record().numParams; ++i) {
        std::string from;
        for (const auto& [setting, text] : given)
            if (setting.index == i) from = "  (--param " + text + ")";
        std::fprintf(stderr, "  %-3d %-12s %-16s %-11.9g%s\n", static_cast<int>(i),
                     zu::host::trimmedName(instance, i).c_str(),
                     zu::host::displayWithLabel(instance, i).c_str(),
                     static_cast<double>(instance.getParameter(i)), from.c_str());
    }
}

// Applies --program and the --param settings; returns each setting with the text that gave it.
std::vector<std::pair<zu::host::Setting, std::string>>
applySettings(zu::host::PluginInstance& instance, const Options& o) {
    // Program numbers are checked against the plug-in's count: with 8 programs, 0 to 7 are
    // accepted.
    if (o.program) {
        if (*o.program < 0 || *o.program >= instance.record().numPrograms)
            throw HostError("the plug-in has programs 0 to " +
                            std::to_string(instance.record().numPrograms - 1) + ", not " +
                            std::to_string(*o.program));
        // The program is selected before any --param, so explicit parameter values override what
        // the program sets.
        instance.setProgram(*o.program);
    }
    std::vector<std::pair<zu::host::Setting, std::string>> given;
    // Settings are applied in command-line order, so a later --param for the same parameter
    // overwrites an earlier one.
    for (const std::string& text : o.settings) {
        const zu::host::Setting setting = zu::host::parseSetting(instance, text);
        instance.setParameter(setting.index, setting.value);
        given.emplace_back(setting, text);
    }
    return given;
}

// What becomes of the input's two channels and the plug-in's outputs, when it is not simply
// two in and two out.
std::vector<std::string> channelNotes(const AEffect& record) {
    // The feed case adds at most one note, and the output count may add one more.
    std::vector<std::string> notes;
    const int inputs = record.numInputs, outputs = record.numOutputs;
    switch (zu::host::channelFeed(inputs, outputs)) {
    case zu::host::ChannelFeed::perChannel:
        // Returns at once: each instance maps one channel to one channel, so the output notes
        // below do not apply.
        return {"the plug-in has one input and one output: an instance of it renders each channel"};
    case zu::host::ChannelFeed::mean:
        notes.push_back("the plug-in has one input: it gets the mean of the two channels");
        break;
    case zu::host::ChannelFeed::none:
        notes.push_back("the plug-in has no inputs (an instrument): OUT holds what it plays by "
                        "itself for the input's length");
        break;
    case zu::host::ChannelFeed::stereo:
        if (inputs > 2)
            notes.push_back("the plug-in has " + std::to_string(inputs) + " inputs: inputs 3 to " +
                            std::to_string(inputs) + " get silence");
        break;
    }
    // These follow the input note, so a plug-in with one input and one output never reaches them.
    if (outputs == 1) notes.push_back("the plug-in has one output: both channels of OUT hold it");
    if (outputs > 2)
        notes.push_back("the plug-in has " + std::to_string(outputs) +
                        " outputs: OUT holds outputs 1 and 2, outputs 3 to " +
                        std::to_string(outputs) + " are left out");
    return notes;
}

// A render has no limit on its whole length; a plug-in that hangs is caught by --hang-limit.
constexpr std::chrono::hours kNoRenderLimit{24 * 365};

// Uses default stream formatting for the message: 10 prints as "10", 2.5 as "2.5".
std::string secondsText(double seconds) {
    std::ostringstream text;
    text << seconds;
    return text.str();
}

// The order matters. The input and output are checked before the plug-in is loaded, the pending
// output is created only after every check, and OUT is committed only after the child reports a
// complete result. Returns 0; every failure throws.
int render(const Options& o) {
    const auto started = std::chrono::steady_clock::now();
    zu::host::SoundFileReader reader(o.input);
    const SF_INFO& in = reader.info();
    // An empty input is refused before any plug-in is loaded.
    if (in.frames == 0) throw HostError("'" + o.input + "' holds no sound (0 frames)");
    const auto [left, right] = chooseChannels(o, reader.channels());
    // The tail is rounded to whole frames: 1.5 s at 44100 Hz gives 66150. expected, input plus
    // tail, is passed to chooseOutputFormat.
    const auto tailFrames = static_cast<std::uint64_t>(std::llround(o.tailSeconds * in.samplerate));
    const std::uint64_t expected = static_cast<std::uint64_t>(in.frames) + tailFrames;
    // A "-" OUT is refused because the output is renamed into place.
    if (o.output == "-")
        throw UsageError("OUT cannot be standard output: it is written under a temporary name "
                         "and renamed into place (give a file name such as out.wav)");
    // A missing OUT passes here, and so does a directory. Only an existing path that is neither a
    // regular file nor a directory is refused.
    if (struct stat existing{}; ::stat(o.output.c_str(), &existing) == 0 &&
                                !S_ISREG(existing.st_mode) && !S_ISDIR(existing.st_mode))
        throw HostError("'" + o.output +
                        "' is not a file but a device or a pipe: OUT is written under a "
                        "temporary name beside it and renamed into place (give a file name)");
    int format = 0;
    try {
        // Two output channels are always requested, matching the stereo writer below.
        format = zu::host::chooseOutputFormat(o.output, in.format, o.samples, 2, in.samplerate,
                                              expected);
    } catch (const zu::host::SampleRequestError& e) {
        // A bad --bits or --encoding pairing is rethrown as a UsageError, so it is reported as a
        // command-line fault.
        throw UsageError(e.what());
    }

    zu::host::checkPluginLoads(o.plugin);
    zu::host::PluginLibrary library(o.plugin);
    zu::host::Host host;
    zu::host::PluginInstance instance(library, host);
    // effOpen is dispatched before the output count is read and the settings are applied.
    instance.dispatch(effOpen);
    if (instance.record().numOutputs < 1) throw HostError("the plug-in has no outputs");
    const auto given = applySettings(instance, o);
    // A second instance exists only when each channel has its own instance. It gets the same
    // program and parameters, but its returned settings are dropped because only the first
    // instance is printed.
    std::unique_ptr<zu::host::PluginInstance> rightInstance;
    if (zu::host::channelFeed(instance.record().numInputs, instance.record().numOutputs) ==
        zu::host::ChannelFeed::perChannel) {
        rightInstance = std::make_unique<zu::host::PluginInstance>(library, host);
        rightInstance->dispatch(effOpen);
        applySettings(*rightInstance, o);
    }

    // Created after all checks, so an early error leaves no temporary file. OUT is put in place
    // only by commit().
    zu::host::PendingOutput pending(o.output, o.input, o.replace);

    // Warnings print even with --quiet.
    if (reader.truncated())
        std::fprintf(stderr,
                     "zu-render: warning: '%s' is shorter than its header says "
                     "(truncated?); rendering the sound it holds\n",
                     o.input.c_str());
    if (!o.quiet) {
        printSettings(instance, o, given);
        for (const std::string& note : channelNotes(instance.record()))
            std::fprintf(stderr, "zu-render: note: %s\n", note.c_str());
    }

    zu::host::FileRenderPlan plan;
    plan.leftChannel = left;
    plan.rightChannel = right;
    plan.tailFrames = tailFrames;
    plan.latencyFrames = static_cast<std::uint64_t>(o.latency);
    plan.blockSize = o.block;
    // A nonzero value means an integer output format that is dithered; it also shapes the NaN
    // warning and the summary below.
    plan.ditherBits = zu::host::ditheredBits(format);
    plan.dither = o.dither;

    // Progress shows only when stderr is a terminal, so logs redirected to a file get no
    // carriage-return lines.
    const bool showProgress = !o.quiet && ::isatty(STDERR_FILENO);
    // The 100% mark includes latency frames rendered again: 44100 input frames, no tail and
    // --latency 64 give 44164.
    const std::uint64_t toProcess = expected + plan.latencyFrames;
    // The plug-in runs in a child process: a crash there ends the child, and so does the tool
    // when the child finishes no block within the hang limit; the tool reports either and
    // removes the unfinished file.
    const zu::host::ChildOutcome outcome = zu::host::runInChild(
        [&](zu::host::ChildPipe& pipe) {
            // The fault signals get their default action back in the child, so a plug-in crash
            // kills the child and the parent sees a signalled outcome.
            for (const int fault : {SIGBUS, SIGSEGV, SIGILL, SIGFPE})
                std::signal(fault, SIG_DFL);
            // Starts at -1 so that the first call prints 0%.
            int shown = -1;
            // Reports each finished count to the pipe and prints only when the whole percentage
            // changes, capped at 100: 22082 of 44164 frames prints 50%.
            const auto progress = [&](std::uint64_t done) {
                pipe.progress(done);
                const int percent =
                    static_cast<int>(std::min<std::uint64_t>(done * 100 / toProcess, 100));
                if (showProgress && percent != shown) {
                    shown = percent;
                    std::fprintf(stderr, "\rrendering %3d%%", percent);
                }
            };
            try {
                // Writes into the pending output's descriptor, not by OUT's name.
                zu::host::SoundFileWriter writer(o.output, pending.descriptor(), format, 2,
                                                 in.samplerate);
                // The second instance may be null; the one or two instances that exist are started
                // with the file's sample rate and the block size.
                for (auto* each : {&instance, rightInstance.get()})
                    if (each != nullptr) each->start(static_cast<float>(in.samplerate), o.block);
                const zu::host::FileRenderResult result = zu::host::renderFile(
                    instance, rightInstance.get(), reader, writer, plan, progress);
                // The hang watch ends before the writer is closed.
                pipe.endWatch();
                writer.close();
                // Five space-separated numbers, read back in this order by the parent. The last is
                // read into a bool, so it must print as 0 or 1.
                pipe.write(std::to_string(result.framesRead) + " " +
                           std::to_string(result.framesWritten) + " " +
                           std::to_string(result.clippedSamples) + " " +
                           std::to_string(result.nonFiniteSamples) + " " +
                           std::to_string(reader.undecodable()));
                // Exit code 0 carries the counts; exit code 1 carries a HostError's message.
                return 0;
            } catch (const HostError& e) {
                pipe.write(e.what());
                return 1;
            }
        },
        kNoRenderLimit, std::chrono::milliseconds(std::llround(o.hangSeconds * 1000)));
    // Overwrites the "rendering NNN%" line with spaces and returns to the start of the line.
    if (showProgress) std::fprintf(stderr, "\r              \r");
    // Checked in this order: crash, hang, then a reported error. Anything else must be a success
    // carrying the counts.
    if (outcome.end == zu::host::ChildOutcome::End::signalled)
        throw HostError("the plug-in crashed at frame " + std::to_string(outcome.progress) + ": " +
                        outcome.describe() + "; '" + o.output + "' was not written");
    if (outcome.end == zu::host::ChildOutcome::End::stalled)
        throw HostError("the plug-in stopped responding at frame " +
                        std::to_string(outcome.progress) + ": no block finished in " +
                        secondsText(o.hangSeconds) + " s (--hang-limit); '" + o.output +
                        "' was not written");
    // The child's message is rethrown unchanged as the tool's one-line error.
    if (outcome.end == zu::host::ChildOutcome::End::exited && outcome.exitCode == 1)
        throw HostError(outcome.output);
    zu::host::FileRenderResult result;
    bool undecodable = false;
    std::istringstream counts(outcome.output);
    // Any other ending, or output that does not parse as five values, is an error, and OUT is not
    // committed.
    if (!outcome.succeeded() || !(counts >> result.framesRead >> result.framesWritten >>
                                  result.clippedSamples >> result.nonFiniteSamples >> undecodable))
        throw HostError("the render ended without its result: " + outcome.describe());
    // Reached only when the child succeeded and all five counts were read back.
    pending.commit();

    // An undecodable input gets its own warning in place of the short-read warning below.
    if (undecodable)
        std::fprintf(stderr,
                     "zu-render: warning: '%s' cannot be decoded after %llu of %lld frames "
                     "(damaged or cut short?); rendered the sound before that\n",
                     o.input.c_str(), static_cast<unsigned long long>(result.framesRead),
                     static_cast<long long>(in.frames));
    else if (result.framesRead < static_cast<std::uint64_t>(in.frames) && !reader.truncated())
        std::fprintf(stderr, "zu-render: warning: '%s' ended after %llu of %lld frames\n",
                     o.input.c_str(), static_cast<unsigned long long>(result.framesRead),
                     static_cast<long long>(in.frames));
    // The "written as silence" clause appears only for dithered integer output.
    if (result.nonFiniteSamples > 0)
        std::fprintf(stderr,
                     "zu-render: warning: the plug-in gave %llu samples that are not "
                     "numbers (NaN or infinite)%s\n",
                     static_cast<unsigned long long>(result.nonFiniteSamples),
                     plan.ditherBits != 0 ? ", written as silence" : "");
    if (result.clippedSamples > 0)
        std::fprintf(stderr, "zu-render: warning: %llu samples clipped\n",
                     static_cast<unsigned long long>(result.clippedSamples));
    // The length is framesWritten over the sample rate: 88200 frames at 44100 Hz shows 2.000 s.
    // The elapsed time includes plug-in loading and the child run.
    if (!o.quiet) {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::fprintf(stderr,
                     "zu-render: wrote '%s': %llu frames (%.3f s), 2 channels, %d Hz, %s%s; "
                     "took %.2f s\n",
                     o.output.c_str(), static_cast<unsigned long long>(result.framesWritten),
                     static_cast<double>(result.framesWritten) / in.samplerate, in.samplerate,
                     zu::host::describeFormat(format).c_str(),
                     plan.ditherBits != 0 && o.dither ? ", dithered" : "", seconds);
    }
    return 0;
}

} // namespace

// runTool reads argv against kTool and calls render(parse(line)); the help text gives exit codes
// 0, 1 and 2.
int main(int argc, char** argv) {
    return zu::host::runTool(kTool, argc, argv,
                             [](const zu::host::CommandLine& line) { return render(parse(line)); });
}
