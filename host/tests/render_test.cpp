// zu-render as a user runs it: files never lost, any length and format, values in units.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "loaded_plugin.h"
#include "tool_run.h"

namespace {

namespace fs = std::filesystem;
using zu::testing::fileBytes;
using zu::testing::pluginPath;
using zu::testing::readSound;
using zu::testing::run;
using zu::testing::ToolRun;
using zu::testing::writeSound;

// Kept as a std::string so that the fork child can hand its c_str() to execl, and so it can be
// joined into shell command lines.
const std::string kRender = ZU_RENDER;

// Test signal with amplitude 0.8 in which the second channel is shifted by 1 radian. Written to a
// 16-bit file it is quantised, so the tests compare against what readSound gives back, and call
// sine() directly only where the file holds float samples.
float sine(std::size_t frame, int channel) {
    return 0.8f * static_cast<float>(std::sin(0.05 * static_cast<double>(frame) + channel));
}

// Each test gets in.wav, 4410 frames of 16-bit stereo at 44100 Hz. render() joins the plug-in's
// path, IN, OUT and ARGS into one shell line without quoting, so the paths it is given must hold
// no spaces or shell characters.
class Render : public zu::testing::ToolFolder {
protected:
    void SetUp() override {
        ToolFolder::SetUp();
        writeSound(path("in.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 4410, sine);
    }
    // zu-render PLUGIN IN OUT ARGS
    ToolRun render(const std::string& plugin, const std::string& in, const std::string& out,
                   const std::string& args = "") const {
        return run(kRender + " " + pluginPath(plugin) + " " + in + " " + out + " " + args);
    }

    // ZuTremolo at depth 0 passes the signal through unchanged.
    const std::string identity = "--param Depth=0";
};

TEST_F(Render, RefusesWhatWouldLoseOrCorruptAFileAndLeavesEverythingAsItWas) {
    const std::string in = path("in.wav"), out = path("out.wav");
    writeSound(path("six.wav"), SF_FORMAT_WAV | SF_FORMAT_FLOAT, 6, 44100, 100, sine);
    writeSound(path("empty.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 0, sine);
    // A symlink and a hard link both reach in.wav, so the tool has to compare the files themselves
    // and not the path text. The "./" relative spelling in the cases checks the same thing.
    fs::create_symlink(in, path("link.wav"));
    fs::create_hard_link(in, path("hard.wav"));
    // out.wav exists so that the -n case and every other refusal can be checked against an
    // existing output that must keep its bytes.
    fs::copy_file(in, out);
    const std::string inBytes = fileBytes(in), outBytes = fileBytes(out);
    const struct {
        std::string plugin, input, output, args, message;
        // Exit code 1 is for refusals found while looking at the files, the plug-in or its values.
        // Cases whose message is about the option syntax itself expect 2.
        int exitCode = 1;
    } cases[] = {
        {"ZuTremolo", in, in, "", "'" + in + "' is the input file: give another output path"},
        {"ZuTremolo", in, path("link.wav"), "", "is the input file"},
        {"ZuTremolo", in, path("hard.wav"), "", "is the input file"},
        {"ZuTremolo", path("link.wav"), in, "", "is the input file"},
        {"ZuTremolo", in, "./" + fs::relative(in).string(), "", "is the input file"},
        {"ZuTremolo", in, out, "-n", "'" + out + "' exists (not overwritten with -n)"},
        {"ZuTremolo", in, path("out.mp4"), "", "no sound format has the extension '.mp4'"},
        {"ZuTremolo", in, path("out"), "", "the name has no extension"},
        {"ZuTremolo", in, "-", "", "OUT cannot be standard output", 2},
        {"ZuTremolo", in, "/dev/null", "", "'/dev/null' is not a file but a device or a pipe"},
        {"ZuTremolo", in, out, "-e float -b 16", "float samples have 32 or 64 bits, not 16", 2},
        {"ZuTremolo", in, out, "-b 64", "signed samples have 16, 24 or 32 bits, not 64", 2},
        {"ZuTremolo", in, path("missing/out.wav"), "", "no folder"},
        {"ZuTremolo", path("six.wav"), out, "", "has 6 channels: pick two with --channels L,R"},
        {"ZuTremolo", path("six.wav"), out, "--channels 2,7", "has 6 channels, no channel 7"},
        {"ZuTremolo", path("empty.wav"), out, "", "holds no sound (0 frames)"},
        {"ZuTremolo", in, path("out.flac"), "-e float", "cannot hold 32 bit float samples"},
        {"ZuTremolo", in, path("out.wav"), "-b 12", "--bits takes 16, 24 or 32", 2},
        {"ZuTremolo", in, path("out.wav"), "-e unsigned", "--encoding takes signed or float", 2},
        {"ZuTremolo", in, path("out.wav"), "--channels 0,1", "counts channels from 1", 2},
        {"ZuTremolo", in, path("out.wav"), "--tail -1", "--tail takes 0 to 3600 seconds", 2},
        {"ZuTremolo", in, path("out.wav"), "-n -y", "-n and -y contradict each other", 2},
        {"ZuTarvel2", in, out, "--param Waveform=sawtooth",
         "'Waveform' is one of Sine, Triangle, Square, Saw Up, Saw Down, Exp. Up, Exp. Down (or a "
         "normalised value from norm:0 to norm:1), not 'sawtooth'"},
        {"ZuTarvel2", in, out, "--param Mix=101%",
         "'Mix' takes a value from 0 to 100 % (or a normalised value from norm:0 to norm:1); "
         "'101%' is outside"},
        {"ZuTremolo", in, out, "--param Speed=6Hz",
         "no parameter 'Speed' (its parameters are 0 Frequency, 1 Depth, 2 Tremolo, 3 Stereo)"},
    };
    // After every case, the input, the existing output and the set of six names must be exactly as
    // they were set up. Each refusal therefore has to come before anything is written.
    for (const auto& c : cases) {
        const ToolRun r = render(c.plugin, c.input, c.output, c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.message << "\n" << r.output;
        if (c.exitCode == 1) {
            // An exit-1 refusal must be one line: its only newline is its last character.
            EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << r.output;
        }
        EXPECT_EQ(fileBytes(in), inBytes);
        EXPECT_EQ(fileBytes(out), outBytes);
        EXPECT_EQ(names(), (std::vector<std::string>{"empty.wav", "hard.wav", "in.wav", "link.wav",
                                                     "out.wav", "six.wav"}));
    }
}

// Replacing out.wav must give the rendered bytes and keep its owner-read/write mode. names() then
// shows that no temporary file is left next to it.
TEST_F(Render, ReplacesAnExistingOutputWhole) {
    fs::copy_file(path("in.wav"), path("out.wav"));
    // A narrow mode set on purpose, so that the test can see it carried over to the new file.
    fs::permissions(path("out.wav"), fs::perms::owner_read | fs::perms::owner_write);
    const ToolRun r = render("ZuOverdrive", path("in.wav"), path("out.wav"), "-y -q");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output, "");
    EXPECT_NE(fileBytes(path("out.wav")), fileBytes(path("in.wav")));
    EXPECT_EQ(fs::status(path("out.wav")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(names(), (std::vector<std::string>{"in.wav", "out.wav"}));
}

// Each value just past a bound is refused with that bound in its message and no out.wav. The range
// options give 2; the program number gives 1, as its range of 0 to 15 comes from the plug-in.
TEST_F(Render, RefusesValuesBeyondReasonNamingTheBound) {
    const struct {
        std::string args, message;
        int exitCode;
    } cases[] = {
        {"--block 65537", "--block takes 1 to 65536 frames", 2},
        {"--block 100000000", "--block takes 1 to 65536 frames", 2},
        {"--tail 3600.5", "--tail takes 0 to 3600 seconds", 2},
        {"--tail 99999999999", "--tail takes 0 to 3600 seconds", 2},
        {"--latency 1000001", "--latency takes 0 to 1000000 frames", 2},
        {"--latency 99999999999", "--latency takes 0 to 1000000 frames", 2},
        {"--hang-limit -1", "--hang-limit takes 0 to 3600 seconds", 2},
        {"--hang-limit 3601", "--hang-limit takes 0 to 3600 seconds", 2},
        {"--program -1", "the plug-in has programs 0 to 15, not -1", 1},
        {"--program 16", "the plug-in has programs 0 to 15, not 16", 1},
    };
    for (const auto& c : cases) {
        const ToolRun r = render("ZuTremolo", path("in.wav"), path("out.wav"), c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find("zu-render: " + c.message + "\n"), std::string::npos)
            << c.message << "\n"
            << r.output;
        EXPECT_EQ(names(), std::vector<std::string>{"in.wav"});
    }
    // The bounds themselves are accepted, all in one run, and render all 4410 frames.
    const ToolRun atTheBounds =
        render("ZuTremolo", path("in.wav"), path("out.wav"),
               "-q --block 65536 --latency 1000000 --program 15 --hang-limit 3600");
    EXPECT_EQ(atTheBounds.exitCode, 0) << atTheBounds.output;
    EXPECT_EQ(readSound(path("out.wav")).info.frames, 4410);
}

// Without -y a read-only output is refused with exit 1 and kept byte for byte. With -y it is
// replaced and keeps its read-only mode.
TEST_F(Render, AWriteProtectedOutputIsReplacedOnlyWhenAsked) {
    fs::copy_file(path("in.wav"), path("out.wav"));
    const auto readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(path("out.wav"), readOnly);
    const std::string before = fileBytes(path("out.wav"));
    ToolRun r = render("ZuOverdrive", path("in.wav"), path("out.wav"), "-q");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.output,
              "zu-render: '" + path("out.wav") + "' is write-protected (replace it with -y)\n");
    EXPECT_EQ(fileBytes(path("out.wav")), before);
    r = render("ZuOverdrive", path("in.wav"), path("out.wav"), "-q -y");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(fileBytes(path("out.wav")), before);
    EXPECT_EQ(fs::status(path("out.wav")).permissions() & fs::perms::all, readOnly);
    EXPECT_EQ(names(), (std::vector<std::string>{"in.wav", "out.wav"}));
}

// Outputs past the 4 GiB that the sizes in a WAV or AIFF header count: 1000 frames at 192 kHz
// and 2800 s of silence after them make 537.6 million float frames, 4.3 GB.
class FourGiBRender : public Render {
protected:
    void SetUp() override {
        Render::SetUp();
        // 1000 float stereo frames at 192 kHz; the 2800 s tail turns them into the oversized
        // render.
        writeSound(path("in192.wav"), SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 192000, 1000, sine);
    }
    // The largest allowed block keeps the plug-in calls for 537,601,000 frames to 8204
    // (537,601,000 / 65536, rounded up).
    const std::string longTail = " --tail 2800 -e float --block 65536 -q ";
    // 1000 + 2800 × 192000 = 537,601,000 frames. At 8 bytes per stereo float frame that is
    // 4,300,808,000 bytes, past 4 GiB = 4,294,967,296, which the message rounds to 4.30 GB against
    // 4.29 GB.
    static constexpr sf_count_t kFrames = 1000 + 2800 * 192000;
};

// The size is known from the input length and the tail before rendering, so the message comes at
// once and names() shows no output or temporary file.
TEST_F(FourGiBRender, AnAiffIsRefusedBeforeAnyWork) {
    const ToolRun r = render("ZuTremolo", path("in192.wav"), path("out.aiff"), longTail);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.output, "zu-render: cannot write '" + path("out.aiff") +
                            "': AIFF (Apple/SGI) holds at most 4.29 GB (4 GiB) and this render "
                            "makes 4.30 GB: name the output .rf64, .w64 or .caf\n");
    EXPECT_EQ(names(), (std::vector<std::string>{"in.wav", "in192.wav"}));
}

TEST_F(FourGiBRender, AWavBecomesRF64AndEveryReaderSeesTheWholeSound) {
    // identity makes the first 1000 frames come back exactly, and the tail is silence.
    const ToolRun r = render("ZuTremolo", path("in192.wav"), path("out.wav"), identity + longTail);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The file must hold at least every frame's 8 bytes of samples, whatever the header says.
    EXPECT_GE(fs::file_size(path("out.wav")), static_cast<std::uintmax_t>(kFrames) * 8);
    SF_INFO info{};
    SNDFILE* file = sf_open(path("out.wav").c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    // The output is named .wav, but libsndfile reads it back as RF64 with the full frame count.
    EXPECT_EQ(info.format, SF_FORMAT_RF64 | SF_FORMAT_FLOAT);
    EXPECT_EQ(info.frames, kFrames);
    std::vector<float> block(2 * 65536);
    // The buffer is sized for the larger read below. The first 1000 frames are 2000 interleaved
    // samples.
    ASSERT_EQ(sf_readf_float(file, block.data(), 1000), 1000);
    for (std::size_t i = 0; i < 2000; ++i)
        ASSERT_EQ(block[i], sine(i / 2, static_cast<int>(i % 2))) << i;
    // The end of the file is where the header says, and silent.
    ASSERT_EQ(sf_seek(file, kFrames - 65536, SEEK_SET), kFrames - 65536);
    EXPECT_EQ(sf_readf_float(file, block.data(), 65536), 65536);
    EXPECT_EQ(std::count(block.begin(), block.end(), 0.0f), 2 * 65536);
    // No frame follows kFrames.
    EXPECT_EQ(sf_readf_float(file, block.data(), 1), 0);
    sf_close(file);
}

// A long render: ten minutes at 8 kHz, rendered one frame per call.
class LongRender : public Render {
protected:
    void SetUp() override {
        Render::SetUp();
        // 8000 × 600 = 4,800,000 frames of 16-bit mono silence.
        writeSound(path("long.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, 8000 * 600,
                   [](std::size_t, int) { return 0.0f; });
    }
};

TEST_F(LongRender, InterruptedLeavesNoPartialFileAndTheOldOutputIntact) {
    fs::copy_file(path("in.wav"), path("out.wav"));
    const std::string before = fileBytes(path("out.wav"));
    // Each signal gets a fresh child, and the same old output must survive both.
    for (const int signal : {SIGINT, SIGTERM}) {
        const pid_t pid = ::fork();
        // The child execs the tool directly with no shell, so pid is the tool itself and the
        // signal reaches it. _exit(127) ends a failed exec without running the parent's gtest
        // state.
        if (pid == 0) {
            ::execl(kRender.c_str(), kRender.c_str(), pluginPath("ZuTremolo").c_str(),
                    path("long.wav").c_str(), path("out.wav").c_str(), "--block", "1", "-q",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Wait until the temporary file is there and growing, then interrupt.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        bool writing = false;
        // Polls every 5 ms for up to 20 s for a file whose name starts with ".out.wav." and holds
        // more than 100000 bytes. That is the render partway through writing its temporary file,
        // with --block 1 keeping the render slow enough to be caught there.
        while (!writing && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            for (const auto& entry : fs::directory_iterator(dir))
                if (entry.path().filename().string().rfind(".out.wav.", 0) == 0 &&
                    entry.file_size() > 100000)
                    writing = true;
        }
        ASSERT_TRUE(writing);
        ::kill(pid, signal);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // The tool must end by that same signal, not by a normal exit.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_EQ(fileBytes(path("out.wav")), before);
        // The temporary file is gone and out.wav still holds the old bytes.
        EXPECT_EQ(names(), (std::vector<std::string>{"in.wav", "long.wav", "out.wav"}));
    }
}

TEST_F(LongRender, AFullDiskIsAnErrorWithoutAPartialFile) {
    fs::copy_file(path("in.wav"), path("out.wav"));
    const std::string before = fileBytes(path("out.wav"));
    // At most 2 MB per file: the 20 MB output cannot be written.
    const ToolRun r = run("ulimit -f 2048; " + kRender + " " + pluginPath("ZuTremolo") + " " +
                          path("long.wav") + " " + path("out.wav") + " -q");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_EQ(r.output,
              "zu-render: cannot write sound file '" + path("out.wav") + "': File too large\n");
    EXPECT_EQ(fileBytes(path("out.wav")), before);
    EXPECT_EQ(names(), (std::vector<std::string>{"in.wav", "long.wav", "out.wav"}));
}

TEST_F(LongRender, MemoryDoesNotGrowWithTheFile) {
    writeSound(path("short.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, 8000 * 10,
               [](std::size_t, int) { return 0.0f; });
    // Runs one render and returns its peak resident memory in KiB, checking that it exited with 0.
    const auto peak = [&](const std::string& input) {
        const auto m = zu::testing::runMeasured(kRender + " " + pluginPath("ZuTremolo") + " " +
                                                path(input) + " " + path("out.wav") + " -q");
        EXPECT_TRUE(WIFEXITED(m.status) && WEXITSTATUS(m.status) == 0);
        return m.maxRssKiB;
    };
    const long shortFile = peak("short.wav");
    const long longFile = peak("long.wav"); // 60 times as long: 4.8 million frames
    std::printf("peak memory: 10 s %ld KiB, 10 min %ld KiB\n", shortFile, longFile);
    // A whole-file render would hold at least 4.8 M frames × 3 channels × 4 bytes = 58 MB more.
    EXPECT_LT(longFile - shortFile, 1024);
    EXPECT_EQ(readSound(path("out.wav")).info.frames, 8000 * 600);
}

TEST_F(Render, KeepsTheInputFormatAndDithersOnlyWhenReducingFromFloat) {
    writeSound(path("in24.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, 48000, 4800, sine);
    writeSound(path("in.aiff"), SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 22050, 2205, sine);
    writeSound(path("infloat.wav"), SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 44100, 4410, sine);
    const struct {
        std::string input, output, args;
        int format;
        // The -D cases expect every sample unchanged. The others expect each sample within 1.5
        // steps of the output's depth, and enough of them changed to show dither.
        bool exact; // every sample as in the input (else within one step of the output's depth)
    } cases[] = {
        {"in.wav", "out.wav", "-D", SF_FORMAT_WAV | SF_FORMAT_PCM_16, true},
        {"in.wav", "out.wav", "", SF_FORMAT_WAV | SF_FORMAT_PCM_16, false},
        {"in24.wav", "out.wav", "-D", SF_FORMAT_WAV | SF_FORMAT_PCM_24, true},
        {"in24.wav", "out.wav", "", SF_FORMAT_WAV | SF_FORMAT_PCM_24, false},
        {"in24.wav", "out.wav", "-b 16", SF_FORMAT_WAV | SF_FORMAT_PCM_16, false},
        {"in.wav", "out.wav", "-e float", SF_FORMAT_WAV | SF_FORMAT_FLOAT, true},
        {"in.wav", "out.wav", "-b 32", SF_FORMAT_WAV | SF_FORMAT_PCM_32, true},
        {"in.wav", "out.flac", "-D", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, true},
        {"in24.wav", "out.flac", "-D", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, true},
        {"in.wav", "out.aif", "-D", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, true},
        {"in.aiff", "out.wav", "-D", SF_FORMAT_WAV | SF_FORMAT_PCM_16, true},
        {"infloat.wav", "out.wav", "-b 16", SF_FORMAT_WAV | SF_FORMAT_PCM_16, false},
        {"infloat.wav", "out.wav", "-b 32", SF_FORMAT_WAV | SF_FORMAT_FLOAT, true},
    };
    for (const auto& c : cases) {
        const ToolRun r =
            render("ZuTremolo", path(c.input), path(c.output), identity + " -q " + c.args);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const auto in = readSound(path(c.input));
        const auto out = readSound(path(c.output));
        SCOPED_TRACE(c.input + " -> " + c.output + " " + c.args);
        EXPECT_EQ(out.info.format, c.format);
        EXPECT_EQ(out.info.channels, 2);
        EXPECT_EQ(out.info.samplerate, in.info.samplerate);
        ASSERT_EQ(out.info.frames, in.info.frames);
        // One quantisation step: 2^-23 for 24-bit output, otherwise 2^-15, since every inexact
        // case writes 16 or 24 bits.
        const float step = (c.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_24 ? 0x1p-23f : 0x1p-15f;
        std::size_t changed = 0;
        for (std::size_t i = 0; i < out.samples.size(); ++i) {
            // For the mono in.aiff, output samples i and i + 1 of a frame both come from input
            // frame i / 2.
            const float original = in.info.channels == 1 ? in.samples[i / 2] : in.samples[i];
            const float difference = std::abs(out.samples[i] - original);
            changed += difference != 0.0f;
            if (c.exact)
                ASSERT_EQ(out.samples[i], original) << i; // mono feeds both channels
            else
                ASSERT_LE(difference, step * 1.5f) << i; // dither ±1 step, rounding ±0.5
        }
        if (!c.exact) {
            // More than a quarter of the samples changed shows dither and not just rounding, which
            // would leave a 16-bit input as it was.
            EXPECT_GT(changed, out.samples.size() / 4); // the dither is there
        }
    }
}

TEST_F(Render, IdenticalRendersGiveIdenticalBytes) {
    for (const std::string output : {"a.wav", "a.flac", "a.aiff"})
        for (const std::string args : {"", "-e float"}) {
            // FLAC has no float encoding (see the refusal above), so that pair is skipped.
            if (output == "a.flac" && !args.empty()) continue;
            const std::string settings = " --param Drive=70 -q " + args;
            ASSERT_EQ(render("ZuOverdrive", path("in.wav"), path("1" + output), settings).exitCode,
                      0);
            // The wait puts the two renders in different seconds, so any clock time written into
            // the file would show up as a byte difference.
            std::this_thread::sleep_for(std::chrono::milliseconds(1100)); // another second
            ASSERT_EQ(render("ZuOverdrive", path("in.wav"), path("2" + output), settings).exitCode,
                      0);
            EXPECT_EQ(fileBytes(path("1" + output)), fileBytes(path("2" + output)))
                << output << " " << args;
        }
}

TEST_F(Render, PicksChannelsMonoBecomesStereoAndATruncatedFileWarns) {
    writeSound(path("six.wav"), SF_FORMAT_WAV | SF_FORMAT_FLOAT, 6, 44100, 1000,
               [](std::size_t frame, int channel) {
                   // Channel c holds c × 0.1 plus frame × 1e-5, so each value shows its source
                   // channel. --channels 4,2 counts from 1: left gets channel index 3 (0.3 + …)
                   // and right index 1 (0.1 + …).
                   return static_cast<float>(channel) * 0.1f + static_cast<float>(frame) * 1e-5f;
               });
    ToolRun r =
        render("ZuTremolo", path("six.wav"), path("out.wav"), identity + " --channels 4,2 -q");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto out = readSound(path("out.wav"));
    ASSERT_EQ(out.info.frames, 1000);
    for (std::size_t i = 0; i < 1000; ++i) {
        ASSERT_EQ(out.samples[2 * i], 0.3f + static_cast<float>(i) * 1e-5f);
        ASSERT_EQ(out.samples[2 * i + 1], 0.1f + static_cast<float>(i) * 1e-5f);
    }

    // A float mono input must come out as two equal channels, each exactly the input.
    writeSound(path("mono.wav"), SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 44100, 1000, sine);
    r = render("ZuTremolo", path("mono.wav"), path("out.wav"), identity + " -q");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    out = readSound(path("out.wav"));
    ASSERT_EQ(out.info.channels, 2);
    for (std::size_t i = 0; i < 1000; ++i)
        ASSERT_TRUE(out.samples[2 * i] == sine(i, 0) && out.samples[2 * i + 1] == sine(i, 0));

    // Cut in the middle of the sound: 4410 frames promised, about 2200 there.
    fs::copy_file(path("in.wav"), path("cut.wav"));
    // Half the bytes, header included, holds a little under half of 4410 frames (about 2200),
    // hence the window 2150 to 2210.
    fs::resize_file(path("cut.wav"), fs::file_size(path("in.wav")) / 2);
    r = render("ZuTremolo", path("cut.wav"), path("out.wav"), identity + " -q");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, "zu-render: warning: '" + path("cut.wav") +
                            "' is shorter than its header says (truncated?); rendering the sound "
                            "it holds\n");
    out = readSound(path("out.wav"));
    EXPECT_GT(out.info.frames, 2150);
    EXPECT_LT(out.info.frames, 2210);
}

// sox and ffmpeg write an IMA ADPCM file's bytes per second otherwise than libsndfile computes
// them (sox one more, ffmpeg 16000 at any rate); that field says nothing about the length.
TEST_F(Render, OnlyASizeInTheHeaderThatPromisesMoreMakesAFileTruncated) {
    writeSound(path("ima.wav"), SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 1, 8000, 3000, sine);
    const std::string written = fileBytes(path("ima.wav"));
    // In the fmt chunk, the 4-byte ID and 4-byte size are followed by a 2-byte format tag, 2-byte
    // channel count and 4-byte sample rate, so bytes per second sits 16 bytes after "fmt ".
    const std::size_t field = written.find("fmt ") + 16; // the bytes per second
    ASSERT_LT(field, 40u);
    std::uint32_t computed = 0;
    // The value libsndfile wrote, which the sox-like cases then raise by one.
    std::memcpy(&computed, written.data() + field, 4);
    const auto frames = readSound(path("ima.wav")).info.frames;
    const struct {
        std::string name;
        std::uint32_t bytesPerSecond;
        std::size_t length;
        bool truncated;
    } cases[] = {
        {"sox.wav", computed + 1, written.size(), false},
        {"ffmpeg.wav", 16000, written.size(), false},
        {"cut.wav", computed, written.size() / 2, true},
        {"sox-cut.wav", computed + 1, written.size() / 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case takes the first length bytes of the written file and overwrites the
        // bytes-per-second field.
        std::string bytes = written.substr(0, c.length);
        std::memcpy(bytes.data() + field, &c.bytesPerSecond, 4);
        std::FILE* f = std::fopen(path(c.name).c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        const ToolRun r = render("ZuTremolo", path(c.name), path("out.wav"), identity + " -q");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(r.output, c.truncated ? "zu-render: warning: '" + path(c.name) +
                                              "' is shorter than its header says (truncated?); "
                                              "rendering the sound it holds\n"
                                        : "");
        const auto out = readSound(path("out.wav")).info.frames;
        if (c.truncated)
            EXPECT_LT(out, frames);
        else
            EXPECT_EQ(out, frames);
    }
}

TEST_F(Render, AnUnreadableInputIsSaidInPlainWordsAndACutStreamRendersAsFarAsItDecodes) {
    writeSound(path("in.flac"), SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, 44100, 44100, sine);
    const std::string flac = fileBytes(path("in.flac"));
    // Writes the first bytes of the FLAC file under a new name: half of it, or just 60 or 100
    // bytes.
    const auto cut = [&](const std::string& name, std::size_t bytes) {
        std::FILE* f = std::fopen(path(name).c_str(), "wb");
        std::fwrite(flac.data(), 1, bytes, f);
        std::fclose(f);
    };
    cut("half.flac", flac.size() / 2);
    cut("header.flac", 60);
    cut("nosound.flac", 100);
    fs::create_directory(path("folder.wav"));
    std::FILE* text = std::fopen(path("text.wav").c_str(), "w");
    std::fputs("not a sound\n", text);
    std::fclose(text);
    const struct {
        std::string input, message;
    } unreadable[] = {
        {"missing.wav", "no such file"},
        {"folder.wav", "it is a folder, not a sound file"},
        {"text.wav", "not a sound file of a format this tool reads"},
        {"header.flac", "its header cannot be read (damaged or cut short?)"},
        {"nosound.flac", "its sound cannot be decoded (damaged?)"},
    };
    // Each unreadable input gives exit 1 and one line naming the file and, in plain words, why it
    // failed.
    for (const auto& c : unreadable) {
        const ToolRun r = render("ZuTremolo", path(c.input), path("out.wav"), "-q");
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.output,
                  "zu-render: cannot read sound file '" + path(c.input) + "': " + c.message + "\n");
    }
    // With identity and -D, the frames that did decode must equal the input's first frames
    // exactly.
    const ToolRun r = render("ZuTremolo", path("half.flac"), path("out.wav"), identity + " -D -q");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto out = readSound(path("out.wav"));
    // The warning's frame count is the output's length, as the render stops where decoding failed.
    EXPECT_EQ(r.output, "zu-render: warning: '" + path("half.flac") + "' cannot be decoded after " +
                            std::to_string(out.info.frames) +
                            " of 44100 frames (damaged or cut short?); rendered the sound before "
                            "that\n");
    EXPECT_GT(out.info.frames, 10000);
    EXPECT_LT(out.info.frames, 30000);
    const auto in = readSound(path("in.flac"));
    for (std::size_t i = 0; i < static_cast<std::size_t>(out.info.frames) * 2; ++i)
        ASSERT_EQ(out.samples[i], in.samples[i]) << i;
}

TEST_F(Render, TailAndLatencyLineUpADelayingPlugin) {
    // ZuTarvel2 with its mix all dry is its 1102-frame delay line.
    ToolRun r = render("ZuTarvel2", path("in.wav"), path("late.wav"), "--param 4=norm:0 -D -q");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // --latency 1102 removes the delay, so the output equals the input sample for sample.
    r = render("ZuTarvel2", path("in.wav"), path("aligned.wav"),
               "--param 4=norm:0 -D -q --latency 1102");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // --tail 0.1 adds 0.1 × 44100 = 4410 frames after the input, enough for the 1102-frame delay
    // to give out all of the input.
    r = render("ZuTarvel2", path("in.wav"), path("tail.wav"), "--param 4=norm:0 -D -q --tail 0.1");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto in = readSound(path("in.wav"));
    const auto late = readSound(path("late.wav"));
    const auto aligned = readSound(path("aligned.wav"));
    const auto tail = readSound(path("tail.wav"));
    EXPECT_EQ(aligned.samples, in.samples);
    ASSERT_EQ(late.info.frames, 4410);
    ASSERT_EQ(tail.info.frames, 4410 + 4410);
    for (std::size_t i = 0; i < 2 * 4410; ++i) {
        // 1102 frames are 2204 interleaved samples of silence; after them comes the input, shifted
        // by 2204 and cut at 4410 frames.
        ASSERT_EQ(late.samples[i], i < 2 * 1102 ? 0.0f : in.samples[i - 2 * 1102]) << i;
        ASSERT_EQ(tail.samples[i + 2 * 1102], in.samples[i]) << i; // the whole input comes out
    }
}

TEST_F(Render, ValuesInThePluginsUnitsGiveTheNormalisedValueTheyPrint) {
    const struct {
        std::string plugin, assignment, shown;
    } cases[] = {
        {"ZuTremolo", "Frequency=6Hz", "6.00 Hz"},
        {"ZuTremolo", "Frequency=0.5 hz", "0.50 Hz"},
        {"ZuTremolo", "Depth=50%", "50.00%"},
        {"ZuTremolo", "Tremolo=square", "SQUARE"},
        {"ZuTremolo", "Tremolo=Saw Down", "SAW DOWN"},
        {"ZuTremolo", "Stereo=inverse", "Inverse"},
        {"ZuOverdrive", "Volume=-6dB", "-6.00"},
        {"ZuOverdrive", "Volume=-inf", "-Inf"},
        {"ZuOverdrive", "Drive=70", "70"},
        {"ZuOverdrive", "Depth=norm:0.25", "25.00%"},
        {"ZuLoFi", "Bit=8", "8 Depth"},
        {"ZuLoFi", "Rate=8000Hz", "8000 Hz"},
        {"ZuLoFi", "Interpolate=yes", "Yes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plugin + " " + c.assignment);
        ToolRun r = render(c.plugin, path("in.wav"), path("units.wav"),
                           "-D --param '" + c.assignment + "'");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        // "  0   Frequency    5.99 Hz          0.546946  (--param Frequency=6Hz)"
        const auto line = r.output.find("(--param " + c.assignment + ")");
        ASSERT_NE(line, std::string::npos) << r.output;
        // The row runs from the newline before the "(--param …)" text up to that text.
        const auto start = r.output.rfind('\n', line) + 1;
        std::istringstream fields(r.output.substr(start, line - start));
        std::string index, name, word, value;
        // After the index and name, each word is held back one step. The last word, the normalised
        // value, ends up in value, and the words before it join into shown: "5.99 Hz" and
        // "0.546946" in the example row.
        fields >> index >> name;
        std::string shown;
        while (fields >> word) {
            if (!value.empty()) shown += (shown.empty() ? "" : " ") + value;
            value = word;
        }
        // The shown text has to begin with the expected one, as the printed unit text may go on.
        EXPECT_EQ(shown.rfind(c.shown, 0), 0u) << r.output;
        // A second render with the printed normalised value must give identical bytes, so the
        // printed digits are enough to reproduce the parameter.
        r = render(c.plugin, path("in.wav"), path("plain.wav"),
                   "-D -q --param " + name + "=norm:" + value);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_TRUE(fileBytes(path("units.wav")) == fileBytes(path("plain.wav")));
    }
}

TEST_F(Render, ABareNumberIsInTheParametersUnitWhateverItsSizeAndEndsAreExact) {
    const struct {
        std::string plugin, assignment, shown;
        // -1 skips the value check, for values that fall between the range ends.
        float normalised; // exactly, or -1 for any
    } cases[] = {
        {"ZuOverdrive", "Volume=0", "0.000 dB", 1.0f},
        {"ZuOverdrive", "Volume=0dB", "0.000 dB", 1.0f},
        {"ZuOverdrive", "Volume=-1", "-1.000 dB", -1.0f},
        {"ZuOverdrive", "Drive=1", "1", -1.0f},
        {"ZuOverdrive", "Drive=2", "2", -1.0f},
        {"ZuOverdrive", "Drive=0", "0", 0.0f},
        {"ZuOverdrive", "Drive=norm:1", "99", 1.0f},
        {"ZuTremolo", "Frequency=1", "1.00 Hz", -1.0f},
        {"ZuTremolo", "Frequency=1Hz", "1.00 Hz", -1.0f},
        {"ZuTremolo", "Depth=0%", "0.00%", 0.0f},
        {"ZuTremolo", "Depth=0", "0.00%", 0.0f},
        {"ZuTremolo", "Depth=100", "100.00%", 1.0f},
        {"ZuTremolo", "Depth=norm:0.5", "50.00%", 0.5f},
        {"ZuTarvel2", "4=norm:0.25", "25 %", 0.25f},
        {"ZuOverdrive", "Volume=-inf", "-Inf", 0.0f},
        {"ZuOverdrive", "Drive=99", "99", 1.0f},
        {"ZuTremolo", "Frequency=20", "20.00 Hz", 1.0f},
        {"ZuTremolo", "Frequency=0.01Hz", "0.01 Hz", 0.0f},
        {"ZuLoFi", "Rate=40000", "40000 Hz", 1.0f},
        {"ZuLoFi", "Rate=100", "100 Hz", 0.0f},
        // ZuTarvel2 shows no texts: its values are in its table's units, by the table's names.
        {"ZuTarvel2", "Mix=50", "50 %", 0.5f},
        {"ZuTarvel2", "Mix=100%", "100 %", 1.0f},
        {"ZuTarvel2", "Mix=30", "30 %", -1.0f},
        {"ZuTarvel2", "Output volume=2", "2 \xC3\x97", 1.0f},
        {"ZuTarvel2", "output_volume=0x", "0 \xC3\x97", 0.0f},
        {"ZuTarvel2", "Waveform=saw up", "Saw Up", -1.0f},
        {"ZuTarvel2", "Threshold=1000 frames", "1000 frames", 1.0f},
        {"ZuTarvel2", "Threshold=1", "1 frames", 0.0f},
        {"ZuTarvel2", "Transpose=2", "2", -1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plugin + " " + c.assignment);
        const ToolRun r =
            render(c.plugin, path("in.wav"), path("out.wav"), "-D --param '" + c.assignment + "'");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const auto line = r.output.find("(--param " + c.assignment + ")");
        ASSERT_NE(line, std::string::npos) << r.output;
        // "  2   Volume       0.000 dB         1          (--param Volume=0)"
        const std::size_t start = r.output.rfind('\n', line) + 1;
        const std::string row = r.output.substr(start, line - start);
        // Cuts the padding before the "(--param" text, then takes the last word as the normalised
        // value, "1" in the example row.
        const std::string before = row.substr(0, row.find_last_not_of(' ') + 1);
        const std::string value = before.substr(before.rfind(' ') + 1);
        if (!c.shown.empty()) {
            // The spaces on both sides stop a short expectation such as "2" from matching inside a
            // longer value.
            EXPECT_NE(row.find(" " + c.shown + " "), std::string::npos) << row;
        }
        if (c.normalised >= 0) {
            // Exact equality: the range ends must print as exactly 0 or 1.
            EXPECT_EQ(std::stof(value), c.normalised) << row;
        }
    }
}

TEST_F(Render, PrintsTheSettingsAndASummaryButNoProgressOffATerminal) {
    const ToolRun r =
        render("ZuTremolo", path("in.wav"), path("out.flac"), "--param Frequency=2Hz --program 3");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const std::string& expected : std::vector<std::string>{
             "ZuTremolo.so, program 3 \"Init\":\n", "\n  0   Frequency    2.00 Hz ",
             "\n  1   Depth        60.00% ", "\n  2   Tremolo      SINE ",
             "\n  3   Stereo       Normal ",
             "zu-render: wrote '" + path("out.flac") +
                 "': 4410 frames (0.100 s), 2 channels, 44100 Hz, FLAC (Free Lossless Audio "
                 "Codec), "
                 "Signed 16 bit PCM, dithered; took "})
        EXPECT_NE(r.output.find(expected), std::string::npos) << expected << "\n" << r.output;
    // Output that is not a terminal gets no progress line and no carriage return.
    EXPECT_EQ(r.output.find("rendering"), std::string::npos);
    EXPECT_EQ(r.output.find('\r'), std::string::npos);

    // On a terminal (script gives the tool one), a progress line that ends cleared.
    const ToolRun onTerminal = run("script -qec \"" + kRender + " " + pluginPath("ZuTremolo") +
                                   " " + path("in.wav") + " " + path("out.wav") + "\" /dev/null");
    ASSERT_EQ(onTerminal.exitCode, 0) << onTerminal.output;
    // "rendering 100%" is 14 characters, and the 14 spaces between carriage returns erase it
    // before the summary line.
    EXPECT_NE(onTerminal.output.find("\rrendering 100%\r              \rzu-render: wrote"),
              std::string::npos)
        << onTerminal.output;
    // With -q, even on a terminal, nothing is printed.
    const ToolRun quiet = run("script -qec \"" + kRender + " " + pluginPath("ZuTremolo") + " " +
                              path("in.wav") + " " + path("out.wav") + " -q\" /dev/null");
    EXPECT_EQ(quiet.output, "");
}

} // namespace
