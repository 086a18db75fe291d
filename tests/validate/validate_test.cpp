// zu-validate run as a user runs it: on a plug-in that makes one fault at a time, each must fail
// the right case with a reason a user can act on, and on a sound one everything must pass.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Outcome {
    std::string output;
    int exitCode;
};

// Runs zu-validate on `target` (the faulty VST 2 file unless given) with the fault; LV2 plug-ins
// are looked for in the faulty bundle's folder only. `prefix` goes before the command.
Outcome validate(const std::string& fault, const std::string& arguments,
                 const std::string& target = ZU_FAULTY_PLUGIN, const std::string& prefix = "") {
    ::setenv("ZU_FAULT", fault.c_str(), 1);
    const std::string bundle = ZU_FAULTY_LV2_BUNDLE;
    ::setenv("LV2_PATH", bundle.substr(0, bundle.rfind('/')).c_str(), 1);
    const std::string command =
        prefix + " " + ZU_VALIDATE + " --seed 7 " + arguments + " " + target + " 2>&1";
    Outcome run{"", -1};
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 4096> buffer;
    while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        run.output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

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
    const char* timeLimit = "120"; // seconds
};

class ValidatorFinds : public testing::TestWithParam<FaultCase> {};

TEST_P(ValidatorFinds, TheFaultInTheRightCase) {
    const FaultCase& c = GetParam();
    const Outcome run = validate(c.fault, std::string("--strictness 2 --time-limit ") +
                                              c.timeLimit + " --case " + c.caseName);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_TRUE(contains(run.output, std::string("FAIL  ") + c.caseName)) << run.output;
    EXPECT_TRUE(contains(run.output, c.reason)) << run.output;
    EXPECT_TRUE(contains(run.output, "\n0 passed, 1 failed\n")) << run.output;
}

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

TEST(Validator, NamesARealtimeFaultsCallBlockAndCaller) {
    const Outcome run = validate("allocates", "--strictness 1 --case realtime");
    EXPECT_TRUE(contains(run.output, "times, first processReplacing, 44100 Hz, blocks of 4096, "
                                     "block 0 of 4096 frames, the first after effMainsChanged 1, "
                                     "at "))
        << run.output;
    EXPECT_TRUE(contains(run.output, "zu::test::RealtimeFaults::make(")) << run.output;
}

TEST(Validator, LooksForRealtimeFaultsOnlyInTheAudioCalls) {
    // Allocates, locks and writes a file in effOpen and effMainsChanged.
    const Outcome run =
        validate("misbehaves-outside-audio-calls", "--strictness 2 --case realtime");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(contains(run.output, "\n1 passed, 0 failed\n")) << run.output;
}

constexpr const char* kLv2Faulty = "urn:zu-plugins:test:faulty";
constexpr const char* kLv2FaultyData = "urn:zu-plugins:test:faulty-data";
constexpr const char* kLv2FaultyNeeds = "urn:zu-plugins:test:faulty-needs";

TEST(Lv2Validator, PassesTheSoundPluginInEveryCase) {
    const Outcome run = validate("none", "--strictness 2", kLv2Faulty);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(contains(run.output, "\n6 passed, 0 failed\n")) << run.output;
    EXPECT_TRUE(contains(run.output, "\n" + std::string(kLv2Faulty) + "\n")) << run.output;
}

TEST(Lv2Validator, TakesEveryPluginOfABundle) {
    const Outcome run = validate("none", "--strictness 1 --case loading", ZU_FAULTY_LV2_BUNDLE);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_TRUE(contains(run.output, "\n2 passed, 1 failed\n")) << run.output;
}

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

TEST(Validator, WritesTheReportAsJson) {
    const Outcome run = validate("none", "--strictness 1 --case programs --json -");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(contains(run.output, "\"name\": \"programs\", \"passed\": true")) << run.output;
    EXPECT_TRUE(contains(run.output, "\"failed\": 0")) << run.output;
}

TEST(Validator, RefusesAStrictnessOutsideOneToTen) {
    EXPECT_EQ(validate("none", "--strictness 11").exitCode, 2);
}

} // namespace
