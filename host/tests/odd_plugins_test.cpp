// zu-render with plug-ins unlike ours: other channel counts, a crash while rendering, samples
// that are not numbers.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "tool_run.h"

namespace {

namespace fs = std::filesystem;
using zu::testing::fileBytes;
using zu::testing::readSound;
using zu::testing::run;
using zu::testing::ToolRun;
using zu::testing::writeSound;

// Test signal with amplitude 0.4 in which the second channel is shifted by 2 radians, so left and
// right differ at almost every frame and a swapped or mixed channel shows up in the exact
// comparisons below.
float stereo(std::size_t frame, int channel) {
    return 0.4f * static_cast<float>(std::sin(0.01 * static_cast<double>(frame) + 2 * channel));
}

// Each test gets a folder holding in.wav, 4410 float stereo frames at 44100 Hz (0.1 s). render()
// runs zu-render on the shaped plug-in, and the environment assignments put in front of the
// command pick how that plug-in behaves.
class OddPlugin : public zu::testing::ToolFolder {
protected:
    void SetUp() override {
        ToolFolder::SetUp();
        writeSound(path("in.wav"), SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 44100, 4410, stereo);
    }
    // zu-render of the shaped plug-in with the given environment.
    ToolRun render(const std::string& environment, const std::string& out,
                   const std::string& args = "") const {
        // The environment text comes first on the shell line, so its assignments apply to the
        // zu-render process alone; OUT is resolved through path(), and ARGS are appended last.
        return run(environment + " " + ZU_RENDER + " " + ZU_SHAPED_PLUGIN + " " + path("in.wav") +
                   " " + path(out) + " " + args);
    }
};

TEST_F(OddPlugin, ACrashOrAHangIsOneLineNamingTheFrameAndLeavesTheOldOutput) {
    // The existing output is 16-bit and only 10 frames long, so any rewrite of it changes its
    // bytes and fails the comparison below.
    writeSound(path("out.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 10, stereo);
    const std::string before = fileBytes(path("out.wav"));
    const struct {
        std::string fault, args, message; // the message up to the output's name
    } cases[] = {
        {"crash-at-block-200", "",
         "the plug-in crashed at frame 1990: segmentation fault (signal 11)"},
        {"hang-at-block-200", "--hang-limit 0.5",
         "the plug-in stopped responding at frame 1990: no block finished in 0.5 s "
         "(--hang-limit)"},
    };
    // Each fault is run against the existing out.wav and against a new name: neither may be
    // created or changed. With --block 10, block 200 counted from 1 covers frames 1990 to 1999, so
    // the message names its first frame, 1990.
    for (const auto& c : cases) {
        for (const std::string out : {"out.wav", "new.wav"}) {
            SCOPED_TRACE(c.fault + " " + out);
            const auto start = std::chrono::steady_clock::now();
            const ToolRun r = render("ZU_FAULT=" + c.fault, out, "--block 10 -q " + c.args);
            // The 5 s bound shows the hang case is ended by the 0.5 s --hang-limit and not by
            // waiting on the plug-in; the crash case must end just as quickly.
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_EQ(r.output,
                      "zu-render: " + c.message + "; '" + path(out) + "' was not written\n");
            // Whichever name was the target, out.wav keeps its bytes, and names() shows that no
            // temporary file or new.wav is left behind.
            EXPECT_EQ(fileBytes(path("out.wav")), before);
            EXPECT_EQ(names(), (std::vector<std::string>{"in.wav", "out.wav"}));
        }
    }
}

// The limit holds for each block, not for the whole render: 221 blocks of 5 ms each outlast it.
TEST_F(OddPlugin, ASlowPluginThatKeepsFinishingBlocksIsNotTakenAsHung) {
    // 4410 frames in blocks of 20 make 221 calls, the last one holding 10 frames, so a
    // whole-render limit of 0.5 s would already have failed this run.
    const ToolRun r = render("ZU_FAULT=slow", "out.wav", "--block 20 -q --hang-limit 0.5");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output, "");
    // Every input frame must come out; no block is dropped for being slow.
    EXPECT_EQ(readSound(path("out.wav")).info.frames, 4410);
}

TEST_F(OddPlugin, SamplesThatAreNotNumbersAreCountedAndIntegerOutputMakesThemSilence) {
    // The two integer cases (16 bit dithered, 24 bit with -D) expect 0 in place of each bad
    // sample. The third keeps the float input's format and writes them unchanged, so its warning
    // lacks the "written as silence" clause.
    const struct {
        std::string args, warning;
        bool silent; // else written as they are
    } cases[] = {
        {"-b 16",
         "the plug-in gave 10 samples that are not numbers (NaN or infinite), written as "
         "silence\n",
         true},
        {"-b 24 -D",
         "the plug-in gave 10 samples that are not numbers (NaN or infinite), written "
         "as silence\n",
         true},
        {"", "the plug-in gave 10 samples that are not numbers (NaN or infinite)\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        // The expected count of 10 matches the frames the loop below checks, 0, 1000, ..., 4000:
        // five frames, each with one bad sample on each channel.
        const ToolRun r = render("ZU_FAULT=non-finite", "out.wav", "-q " + c.args);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(r.output, "zu-render: warning: " + c.warning);
        const auto out = readSound(path("out.wav"));
        ASSERT_EQ(out.info.frames, 4410);
        for (std::size_t frame = 0; frame < 4410; frame += 1000) {
            if (c.silent) {
                EXPECT_EQ(out.samples[2 * frame], 0.0f) << frame;
                EXPECT_EQ(out.samples[2 * frame + 1], 0.0f) << frame;
            } else {
                // In each faulty frame the left sample is NaN and the right one infinite.
                EXPECT_TRUE(std::isnan(out.samples[2 * frame])) << frame;
                EXPECT_TRUE(std::isinf(out.samples[2 * frame + 1])) << frame;
            }
        }
        // Around them, the plug-in's own output, dithered or not.
        EXPECT_NEAR(out.samples[2 * 1001], 0.5f * stereo(1001, 0), 1e-4f);
    }
}

TEST_F(OddPlugin, ChannelsAreMappedSensiblyAndTheToolSaysHow) {
    // Mean of the two input channels, which is what a one-input plug-in is expected to receive
    // from a stereo file.
    const auto mean = [](std::size_t i) { return 0.5f * (stereo(i, 0) + stereo(i, 1)); };
    const struct {
        int inputs, outputs;
        std::string note; // empty: none
        // left and right give the exact expected sample per frame. The two-in, two-out case shows
        // the shaped plug-in halving its first output and passing its second, and the other cases
        // are built on that. The input is float and no format option is given, so the output stays
        // float and the comparisons can be exact.
        std::function<float(std::size_t)> left, right;
    } cases[] = {
        {2, 2, "", [](std::size_t i) { return 0.5f * stereo(i, 0); },
         [](std::size_t i) { return stereo(i, 1); }},
        {1, 1, "the plug-in has one input and one output: an instance of it renders each channel",
         [](std::size_t i) { return 0.5f * stereo(i, 0); },
         [](std::size_t i) { return 0.5f * stereo(i, 1); }},
        {1, 2, "the plug-in has one input: it gets the mean of the two channels",
         [&](std::size_t i) { return 0.5f * mean(i); }, [&](std::size_t i) { return mean(i); }},
        {0, 2,
         "the plug-in has no inputs (an instrument): OUT holds what it plays by itself for the "
         "input's length",
         [](std::size_t) { return 0.25f; }, [](std::size_t) { return 0.25f; }},
        {2, 6, "the plug-in has 6 outputs: OUT holds outputs 1 and 2, outputs 3 to 6 are left out",
         [](std::size_t i) { return 0.5f * stereo(i, 0); },
         [](std::size_t i) { return stereo(i, 1); }},
        {6, 2, "the plug-in has 6 inputs: inputs 3 to 6 get silence",
         [](std::size_t i) { return 0.5f * stereo(i, 0); },
         [](std::size_t i) { return stereo(i, 1); }},
        {2, 1, "the plug-in has one output: both channels of OUT hold it",
         [](std::size_t i) { return 0.5f * stereo(i, 0); },
         [](std::size_t i) { return 0.5f * stereo(i, 0); }},
    };
    for (const auto& c : cases) {
        const std::string shape =
            "ZU_INPUTS=" + std::to_string(c.inputs) + " ZU_OUTPUTS=" + std::to_string(c.outputs);
        SCOPED_TRACE(shape);
        const ToolRun r = render(shape, "out.wav");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        // A plain stereo plug-in must print no note at all. For the others, the whole note line
        // must appear somewhere among the rest of the output.
        if (c.note.empty())
            EXPECT_EQ(r.output.find("note:"), std::string::npos) << r.output;
        else
            EXPECT_NE(r.output.find("zu-render: note: " + c.note + "\n"), std::string::npos)
                << r.output;
        const auto out = readSound(path("out.wav"));
        ASSERT_EQ(out.info.frames, 4410);
        // Every frame is checked, not a sample of them, so a mapping that is right for only part
        // of the file still fails.
        for (std::size_t i = 0; i < 4410; ++i) {
            ASSERT_EQ(out.samples[2 * i], c.left(i)) << i;
            ASSERT_EQ(out.samples[2 * i + 1], c.right(i)) << i;
        }
    }
}

TEST_F(OddPlugin, JsonCarriesUtf8AsItIsAndReadsOtherTextsAsWindows1252) {
    // The two folder names differ in the bytes of one letter. Every case expects the JSON path to
    // be spelled with utf8Folder's bytes, whichever folder held the plug-in.
    const std::string utf8Folder = path("pl\xC3\xBCgins"), latin1Folder = path("pl\xFCgins");
    const struct {
        // programName is written in printf's octal-escape form; path and program are the exact
        // text the JSON must contain.
        std::string folder, programName, path, program; // the bytes given; as JSON shows them
    } cases[] = {
        {utf8Folder, "\\302\\260C", utf8Folder,
         "\xC2\xB0"
         "C"},
        {utf8Folder, "\\260C", utf8Folder,
         "\xC2\xB0"
         "C"},
        {latin1Folder, "\\200 5", utf8Folder, "\xE2\x82\xAC 5"},
        {utf8Folder, "a\\201b\\tc", utf8Folder,
         "a\xEF\xBF\xBD"
         "b\\u0009c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.programName);
        // Per case the folder is made, the plug-in is copied into it under the same file name, and
        // the folder is removed at the end, so that cases do not see each other's folders.
        fs::create_directories(c.folder);
        const std::string plugin = c.folder + "/Shaped.so";
        fs::copy_file(ZU_SHAPED_PLUGIN, plugin, fs::copy_options::overwrite_existing);
        // printf inside the command substitution turns the octal escapes into raw bytes, so
        // ZU_PROGRAM_NAME hands the plug-in exactly those bytes as its program name.
        const ToolRun r = run("ZU_PROGRAM_NAME=\"$(printf '" + c.programName + "')\" " +
                              ZU_INSPECT + " --json '" + plugin + "'");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        // For the latin1Folder case the path must still show utf8Folder's bytes.
        EXPECT_NE(r.output.find("\"path\": \"" + c.path + "/Shaped.so\""), std::string::npos)
            << r.output;
        EXPECT_NE(r.output.find("\"programs\": [\"" + c.program + "\"]"), std::string::npos)
            << r.output;
        fs::remove_all(c.folder);
    }
}

} // namespace
