// zu-validate run as a user runs it: on a plug-in that makes one fault at a time, each must fail
// the right case with a reason a user can act on, and on a sound one everything must pass.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>

namespace {

// exitCode is -1 when popen fails or when the validator did not exit normally, for example when a
// signal ended it.
struct Outcome {
    std::string output;
    int exitCode;
};

// Runs zu-validate on `target` (the faulty VST 2 file unless given) with the fault; LV2 plug-ins
// are looked for in the faulty bundle's folder only. `prefix` goes before the command.
Outcome validate(const std::string& fault, const std::string& arguments,
                 const std::string& target = ZU_FAULTY_PLUGIN, const std::string& prefix = "") {
    ::setenv("ZU_FAULT", fault.c_str(), 1);
    // The validator inherits these settings through popen. LV2_PATH is the folder that holds the
    // bundle: the part of the path before its last '/'.
    const std::string bundle = ZU_FAULTY_LV2_BUNDLE;
    ::setenv("LV2_PATH", bundle.substr(0, bundle.rfind('/')).c_str(), 1);
    // The fixed seed makes runs repeatable. stderr is merged into the captured output. The prefix
    // can be environment assignments or a wrapper command.
    const std::string command =
        prefix + " " + ZU_VALIDATE + " --seed 7 " + arguments + " " + target + " 2>&1";
    Outcome run{"", -1};
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 4096> buffer;
    // Reading goes on until fread returns 0, at the child's end of output.
    while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        run.output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    // pclose returns a wait status. Only a normal exit gives a code; any other ending counts as
    // -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// At strictness 2, all eight cases pass. "blocks " shows that processing calls were made.
TEST(Validator, PassesASoundPluginAndEndsWithTheCount) {
    const Outcome run = validate("none", "--strictness 2");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(contains(run.output, "\n8 passed, 0 failed\n")) << run.output;
    EXPECT_TRUE(contains(run.output, "blocks ")) << run.output;
}

struct FaultCase {
    const char* fault;
    const char* caseName;
    const char* reason;
    // The value is passed as --time-limit.
    const char* timeLimit = "120"; // seconds
};

class ValidatorFinds : public testing::TestWithParam<FaultCase> {};

// Each fault runs alone with --case. The test needs exit 1, the named case marked FAIL, the reason
// text, and a summary of exactly one failure.
TEST_P(ValidatorFinds, TheFaultInTheRightCase) {
    const FaultCase& c = GetParam();
    const Outcome run = validate(c.fault, std::string("--strictness 2 --time-limit ") +
                                              c.timeLimit + " --case " + c.caseName);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_TRUE(contains(run.output, std::string("FAIL  ") + c.caseName)) << run.output;
    EXPECT_TRUE(contains(run.output, c.reason)) << run.output;
    EXPECT_TRUE(contains(run.output, "\n0 passed, 1 failed")) << run.output;
}

// hang-on-open gets a 3-second limit, which matches the "no end within 3 s" reason it expects.
INSTANTIATE_TEST_SUITE_P(
    Faults, ValidatorFinds,
    testing::Values(
        FaultCase{"accepts-version-0", "loading",
                  "main created an effect for a host that answers 0 to the version query"},
        FaultCase{"crash-at-rate-0", "processing",
                  "bus error (signal 7) during \"processReplacing, 0 Hz, blocks of 4096, noise, "
                  "separate buffers\""},
        FaultCase{"long-display", "parameters",
                  "parameter 0 display: \"a display text of thirty chars\" has 30 characters"},
        FaultCase{"past-block", "processing", "samples written past the block"},
        FaultCase{"nan-stuck", "processing",
                  "output not finite again within a second after non-finite input"},
        FaultCase{"changes-rounding", "processing",
                  "the floating-point control state changed by the call"},
        FaultCase{"hang-on-open", "dispatcher", "no end within 3 s during \"effOpen\"", "3"},
        FaultCase{"allocates", "realtime", "operator new[](unsigned long) in processReplacing ("},
        FaultCase{"allocates-in-setParameter", "realtime", "malloc in setParameter ("},
        FaultCase{"locks", "realtime", "pthread_mutex_lock in processReplacing"},
        FaultCase{"sleeps", "realtime", "system call clock_nanosleep in processReplacing"},
        FaultCase{"writes-file", "realtime", "system call openat in processReplacing"}));

// The report names the call, rate, block and preceding effMainsChanged. It also names a stack
// frame inside RealtimeFaults::make.
TEST(Validator, NamesARealtimeFaultsCallBlockAndCaller) {
    const Outcome run = validate("allocates", "--strictness 1 --case realtime");
    EXPECT_TRUE(contains(run.output, "times, first processReplacing, 44100 Hz, blocks of 4096, "
                                     "block 0 of 4096 frames, the first after effMainsChanged 1, "
                                     "at "))
        << run.output;
    EXPECT_TRUE(contains(run.output, "zu::test::RealtimeFaults::make(")) << run.output;
}

// The four faults made in effOpen and effMainsChanged must not count, so the realtime case passes.
TEST(Validator, LooksForRealtimeFaultsOnlyInTheAudioCalls) {
    // Allocates, locks and writes a file in effOpen and effMainsChanged.
    const Outcome run =
        validate("misbehaves-outside-audio-calls", "--strictness 2 --case realtime");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(contains(run.output, "\n1 passed, 0 failed\n")) << run.output;
}

// A failure seen with usual input is listed before the same failure seen only with input no host
// sends.
TEST(Validator, ListsWhatFailsOnlyWithInputNoHostSendsAfterTheRest) {
    // Stuck at NaN at every rate; crashes at 0 Hz, which no host sets.
    const Outcome stuck = validate("nan-stuck", "--strictness 2 --case processing");
    const auto usual = stuck.output.find(
        "\n        output not finite again within a second after non-finite input");
    const auto hostile = stuck.output.find("\n        only with input no host sends: output not "
                                           "finite again within a second after non-finite input");
    EXPECT_NE(usual, std::string::npos) << stuck.output;
    EXPECT_NE(hostile, std::string::npos) << stuck.output;
    EXPECT_LT(usual, hostile) << stuck.output;
    EXPECT_TRUE(contains(stuck.output, "\n0 passed, 1 failed\n")) << stuck.output;

    // A crash seen only at 0 Hz is counted as failed, and the summary notes it in parentheses.
    const Outcome crash = validate("crash-at-rate-0", "--strictness 2 --case processing");
    EXPECT_EQ(crash.exitCode, 1);
    EXPECT_TRUE(contains(crash.output, "\n        only with input no host sends: bus error "
                                       "(signal 7) during \"processReplacing, 0 Hz"))
        << crash.output;
    EXPECT_TRUE(contains(crash.output, "\n0 passed, 1 failed (1 only with input no host sends)\n"))
        << crash.output;
}

// The empty default of `during` is contained in any text, so that check only matters where it is
// set.
TEST(Validator, ProcessesPluginsOfAnyChannelCountAndBlamesOnlyTheirOwnFaults) {
    const struct {
        std::string target, prefix, expected, during = "";
    } cases[] = {
        // Instruments: no inputs.
        {ZU_SHAPED_PLUGIN, "ZU_INPUTS=0", "  pass  processing"},
        {"/usr/lib/vst/Nekobi-vst.so", "", "  pass  processing"},
        // Kars frees twice at -44100 Hz: its fault, with input no host sends (an abort, or the
        // address sanitizer's exit when it catches the double free first).
        {"/usr/lib/vst/Kars-vst.so", "",
         "\n        only with input no host sends: ", " during \"processReplacing, -44100 Hz"},
        {ZU_SHAPED_PLUGIN, "ZU_INPUTS=1 ZU_OUTPUTS=1", "  pass  processing"},
        {ZU_SHAPED_PLUGIN, "ZU_INPUTS=2 ZU_OUTPUTS=6", "  pass  processing"},
        {ZU_SHAPED_PLUGIN, "ZU_INPUTS=6 ZU_OUTPUTS=0", "  pass  processing"},
    };
    for (const auto& c : cases) {
        const Outcome run =
            validate("none", "--strictness 2 --case processing", c.target, c.prefix);
        SCOPED_TRACE(c.target + " " + c.prefix);
        EXPECT_TRUE(contains(run.output, c.expected)) << run.output;
        EXPECT_TRUE(contains(run.output, c.during)) << run.output;
        EXPECT_FALSE(contains(run.output, "zu-validate's own fault")) << run.output;
        EXPECT_TRUE(contains(run.output, "blocks ")) << run.output; // calls were made
    }
}

// A text file cannot be loaded. The loading case fails and no other case runs, so "dispatcher"
// never appears.
TEST(Validator, AFileThatDoesNotLoadFailsOnceAndTheOtherCasesAreNotRun) {
    const std::string bad = ::testing::TempDir() + "not-a-plugin.so";
    std::FILE* f = std::fopen(bad.c_str(), "w");
    std::fputs("not a plug-in\n", f);
    std::fclose(f);
    const Outcome run = validate("none", "", bad);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(contains(run.output, "  FAIL  loading")) << run.output;
    EXPECT_TRUE(
        contains(run.output, "\n  the other cases were not run: the plug-in does not load\n"))
        << run.output;
    EXPECT_FALSE(contains(run.output, "dispatcher")) << run.output;
    EXPECT_TRUE(contains(run.output, "\n0 passed, 1 failed\n")) << run.output;
    std::remove(bad.c_str());
}

// These errors come before any case runs. A bad JSON path exits with 1 and an option naming no
// given plug-in exits with 2. rfind(message, 0) == 0 means the output begins with the message.
TEST(Validator, RefusesBeforeAnyCaseWhatItCouldNotFinish) {
    const struct {
        std::string arguments, message;
        int exitCode;
    } cases[] = {
        {"--json /no/such/folder/report.json",
         "zu-validate: cannot write the JSON report to '/no/such/folder/report.json': no folder "
         "'/no/such/folder'\n",
         1},
        {"--json /", "zu-validate: cannot write the JSON report to '/': a folder\n", 1},
        {"--block-dependent ZuFaulty",
         "zu-validate: --block-dependent ZuFaulty names none of the plug-ins given "
         "(zu_faulty_plugin)\n",
         2},
    };
    for (const auto& c : cases) {
        const Outcome run = validate("none", c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_EQ(run.output.rfind(c.message, 0), 0u) << run.output;
        EXPECT_FALSE(contains(run.output, "validating")) << run.output;
    }
}

// env -u removes DISPLAY from the validator's environment. The regex accepts any time shown with
// one decimal.
TEST(Validator, SkipsTheEditorCaseWithoutADisplay) {
    const Outcome run = validate("none", "--case editor", ZU_TARVEL2, "env -u DISPLAY");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The time the case took depends on the machine's load.
    EXPECT_TRUE(std::regex_search(
        run.output, std::regex("  skip  editor +[0-9]+\\.[0-9] s\n        no X display "
                               "to open the editor in \\(run under Xvfb\\)\n")))
        << run.output;
    EXPECT_TRUE(contains(run.output, "\n0 passed, 0 failed, 1 skipped\n")) << run.output;
}

constexpr const char* kLv2Faulty = "urn:zu-plugins:test:faulty";
constexpr const char* kLv2FaultyData = "urn:zu-plugins:test:faulty-data";
constexpr const char* kLv2FaultyNeeds = "urn:zu-plugins:test:faulty-needs";

// LV2 plug-ins have six cases here, against eight for VST 2.
TEST(Lv2Validator, PassesTheSoundPluginInEveryCase) {
    const Outcome run = validate("none", "--strictness 2", kLv2Faulty);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(contains(run.output, "\n6 passed, 0 failed\n")) << run.output;
    EXPECT_TRUE(contains(run.output, "\n" + std::string(kLv2Faulty) + "\n")) << run.output;
}

// The bundle holds three plug-ins. faulty-needs fails loading, which gives 2 passed and 1 failed.
TEST(Lv2Validator, TakesEveryPluginOfABundle) {
    const Outcome run = validate("none", "--strictness 1 --case loading", ZU_FAULTY_LV2_BUNDLE);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_TRUE(contains(run.output, "\n2 passed, 1 failed\n")) << run.output;
}

// The script runs the validator under a virtual X display. The UI's instantiate returns null only
// under ui-refuses.
TEST(Lv2Validator, InstantiatesTheX11UiOnAVirtualDisplay) {
    const std::string xvfb = std::string("bash ") + ZU_WITH_XVFB;
    const Outcome sound = validate("none", "--case ui", kLv2Faulty, xvfb);
    EXPECT_EQ(sound.exitCode, 0) << sound.output;
    EXPECT_FALSE(contains(sound.output, "no X display")) << sound.output;
    const Outcome refusing = validate("ui-refuses", "--case ui", kLv2Faulty, xvfb);
    EXPECT_EQ(refusing.exitCode, 1) << refusing.output;
    EXPECT_TRUE(contains(refusing.output, "the UI <urn:zu-plugins:test:faulty#ui> returned no "
                                          "instance"))
        << refusing.output;
}

struct Lv2FaultCase {
    const char* fault;
    const char* uri;
    const char* caseName;
    const char* reason;
};

class Lv2ValidatorFinds : public testing::TestWithParam<Lv2FaultCase> {};

TEST_P(Lv2ValidatorFinds, TheFaultInTheRightCase) {
    const Lv2FaultCase& c = GetParam();
    const Outcome run =
        validate(c.fault, std::string("--strictness 2 --case ") + c.caseName, c.uri);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_TRUE(contains(run.output, std::string("FAIL  ") + c.caseName)) << run.output;
    EXPECT_TRUE(contains(run.output, c.reason)) << run.output;
}

// keeps-ports and unwritten-output are both found as unwritten output, since the newly connected
// buffers are never written.
INSTANTIATE_TEST_SUITE_P(
    Faults, Lv2ValidatorFinds,
    testing::Values(
        Lv2FaultCase{"allocates", kLv2Faulty, "realtime", "operator new[](unsigned long) in run ("},
        Lv2FaultCase{"locks", kLv2Faulty, "realtime", "pthread_mutex_lock in run ("},
        Lv2FaultCase{"sleeps", kLv2Faulty, "realtime", "system call clock_nanosleep in run ("},
        Lv2FaultCase{"writes-file", kLv2Faulty, "realtime", "system call openat in run ("},
        Lv2FaultCase{"nan-stuck", kLv2Faulty, "processing",
                     "output not finite again within a second after non-finite input"},
        Lv2FaultCase{"past-block", kLv2Faulty, "processing", "samples written past the block"},
        Lv2FaultCase{"unwritten-output", kLv2Faulty, "processing", "output samples left unwritten"},
        Lv2FaultCase{"keeps-ports", kLv2Faulty, "processing", "output samples left unwritten"},
        Lv2FaultCase{"nan-above-maximum", kLv2Faulty, "processing",
                     "output not finite with control gain at 2 (above its maximum)"},
        Lv2FaultCase{"none", kLv2FaultyData, "ports", "port 0 (gain): default 2 outside 0 .. 1"},
        Lv2FaultCase{"none", kLv2FaultyData, "ports",
                     "port 0 (gain): scale point 3 outside 0 .. 1"},
        Lv2FaultCase{"none", kLv2FaultyData, "ports",
                     "2 ports report the latency; at most one may"},
        Lv2FaultCase{"none", kLv2FaultyData, "presets",
                     "preset \"Wrong\" sets gain to 7, outside its range"},
        Lv2FaultCase{"none", kLv2FaultyData, "presets",
                     "preset \"Wrong\" sets nothere, which is no port"},
        Lv2FaultCase{"none", kLv2FaultyNeeds, "loading",
                     "requires urn:zu-plugins:test:no-such-feature, which the validator does not "
                     "offer"}));

// "--json -" writes the JSON report to standard output, which the pipe captures.
TEST(Validator, WritesTheReportAsJson) {
    const Outcome run = validate("none", "--strictness 1 --case programs --json -");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(contains(run.output, "\"name\": \"programs\", \"passed\": true")) << run.output;
    EXPECT_TRUE(contains(run.output, "\"failed\": 0")) << run.output;
}

// A strictness outside 1..10 is refused with exit code 2.
TEST(Validator, RefusesAStrictnessOutsideOneToTen) {
    EXPECT_EQ(validate("none", "--strictness 11").exitCode, 2);
}

} // namespace
