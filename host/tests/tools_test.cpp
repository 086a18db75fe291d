// The command-line tools as a user runs them: their output, their errors and exit codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "audio_file.h"
#include "loaded_plugin.h"
#include "tool_run.h"

namespace {

namespace fs = std::filesystem;
using zu::testing::pluginPath;

using zu::testing::run;
using zu::testing::ToolRun;

// Gives each test a folder of its own under the temporary directory, named after the process id
// and the test. Concurrent runs and other tests therefore never share files, and TearDown removes
// the folder with everything the tools wrote.
class Tools : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("zu-tools-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        // A tenth of a second at 44100 Hz: 4410 frames of a sine at 0.05 radians a frame with peak
        // 0.9, the same in both channels, written to in.wav before each test.
        zu::host::StereoSignal sine(4410);
        for (std::size_t i = 0; i < sine.frames(); ++i)
            sine.left[i] = sine.right[i] =
                0.9f * static_cast<float>(std::sin(0.05 * static_cast<double>(i)));
        zu::host::writeWavFile(path("in.wav"), sine, 44100);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string path(const std::string& name) const { return (dir / name).string(); }

    fs::path dir;
    const std::string overdrive = pluginPath("ZuOverdrive");
};

// Each expected text need only appear somewhere in the output. The quoted parameter texts include
// their padding, so they pin the exact texts the plug-in returns.
TEST_F(Tools, InspectShowsTheParameterTableAsAHostDoes) {
    const ToolRun r = run(std::string(ZU_INSPECT) + " " + overdrive);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const char* expected :
         {"unique ID      0x764F755A \"ZuOv\"", "flags          28 (HasVu CanMono CanReplacing)",
          "\"Drive    \"    \"  0\"          \"         \"",
          "\"Volume   \"    \"0.000 dB\"     \"dB       \"", "15  \"Init\""})
        EXPECT_NE(r.output.find(expected), std::string::npos) << expected << "\n" << r.output;
}

// Drive is set by name and parameter 2 by index, both as normalised values, with 100-frame blocks.
// The 4410 frames therefore go in as 44 full blocks and one of 10.
TEST_F(Tools, RenderMatchesProcessingThroughTheHostLibrary) {
    const ToolRun r =
        run(std::string(ZU_RENDER) + " " + overdrive + " " + path("in.wav") + " " +
            path("out.wav") + " --param Drive=norm:0.6 --param 2=norm:0.5 --block 100");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto in = zu::host::readAudioFile(path("in.wav"));
    const auto out = zu::host::readAudioFile(path("out.wav"));
    ASSERT_EQ(out.sampleRate, 44100);
    ASSERT_EQ(out.signal.frames(), in.signal.frames());

    zu::testing::LoadedPlugin plugin(overdrive);
    // The same settings applied directly: Drive is index 0 among the parameters, and 2 is the one
    // the command gave by number.
    plugin.instance.setParameter(0, 0.6f);
    plugin.instance.setParameter(2, 0.5f);
    zu::host::StereoSignal input = in.signal;
    zu::host::StereoSignal expected(input.frames());
    plugin.run(input, expected);
    // Exact equality of every float, with no tolerance.
    EXPECT_EQ(out.signal.left, expected.left);
    EXPECT_EQ(out.signal.right, expected.right);
}

TEST_F(Tools, ErrorsAreReportedWithANonZeroExit) {
    const std::string render = std::string(ZU_RENDER) + " ";
    const std::string inspect = std::string(ZU_INSPECT) + " ";
    const std::string in = path("in.wav"), out = path("out.wav");
    // Exit 2 for what is wrong on the command line itself, 1 for what is found at run time.
    const struct {
        std::string command;
        const char* message;
        // Runtime failures are the default; usage errors state 2.
        int exitCode = 1;
    } cases[] = {
        {inspect + path("missing.so"), "no such file"},
        {inspect + in, "is not a plug-in"},
        {inspect + dir.string(), "no plug-in files (.so) found"},
        {inspect, "usage: zu-inspect PLUGIN", 2},
        {render + path("missing.so") + " " + in + " " + out, "no such file"},
        {render + in + " " + in + " " + out, "is not a plug-in"},
        {render + overdrive + " " + path("missing.wav") + " " + out, "cannot read sound file"},
        {render + overdrive + " " + in + " " + out + " --param Fuzz=0.5",
         "no parameter 'Fuzz' (its parameters are 0 Drive, 1 Depth, 2 Volume)"},
        {render + overdrive + " " + in + " " + out + " --param 7=0.5", "no parameter '7'"},
        {render + overdrive + " " + in + " " + out + " --param Drive=loud",
         "'Drive' takes a value from 0 to 99 (or a normalised value from norm:0 to norm:1), not "
         "'loud'"},
        {render + overdrive + " " + in + " " + out + " --param Volume=1.5",
         "'Volume' takes a value from -120.000 to 0.000 dB (or a normalised value from norm:0 to "
         "norm:1); '1.5' is outside"},
        {render + overdrive + " " + in + " " + out + " --param Volume=norm:1.5",
         "'Volume': a normalised value is a number from norm:0 to norm:1, not 'norm:1.5'"},
        {render + overdrive + " " + in + " " + out + " --param Drive=nan", "not 'nan'"},
        {render + overdrive + " " + in + " " + out + " --param Drive", "NAME=VALUE"},
        {render + overdrive + " " + in + " " + out + " --program 16", "programs 0 to 15"},
        {render + overdrive + " " + in + " " + out + " --block 0",
         "--block takes 1 to 65536 frames", 2},
        {render + overdrive + " " + in + " " + out + " --block", "needs a value", 2},
        {render + overdrive + " " + in + " " + out + " --loud", "unknown option", 2},
        {render + overdrive + " " + in + " " + path("no/such/dir/out.wav"), "cannot write"},
    };
    for (const auto& c : cases) {
        const ToolRun r = run(c.command);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.command << "\n" << r.output;
        // Runtime errors are one line; usage errors add the usage line and a hint.
        const auto lines = std::count(r.output.begin(), r.output.end(), '\n');
        // Counts newline characters, so a missing line or a stray extra one fails the case: exit
        // code 1 expects one line, any other code three.
        EXPECT_EQ(lines, c.exitCode == 1 ? 1 : 3) << c.command << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.command << "\n" << r.output;
    }
    // None of the failed renders may leave out.wav in the folder, partial or whole.
    EXPECT_FALSE(fs::exists(out));
}

} // namespace

// Needs no folder or plug-in, so it stands outside the fixture; each tool must answer both help
// spellings and --version with exit code 0.
TEST(ToolConventions, HelpAndVersionExitZeroOnStdout) {
    for (const std::string tool : {ZU_INSPECT, ZU_RENDER}) {
        const std::string name = fs::path(tool).filename().string();
        for (const char* help : {" -h", " --help"}) {
            const ToolRun r = run(tool + help + " 2>/dev/null");
            EXPECT_EQ(r.exitCode, 0) << tool << help;
            // rfind from position 0 matches only at the start, so this checks that the output
            // begins with a usage line naming the tool.
            EXPECT_EQ(r.output.rfind("usage: " + name + " ", 0), 0u) << r.output;
        }
        const ToolRun r = run(tool + " --version 2>/dev/null");
        EXPECT_EQ(r.exitCode, 0);
        // The whole output, exactly: the tool's file name and the version on one line.
        EXPECT_EQ(r.output, name + " 1.0.0\n");
    }
}
