// What a validation case sees while it runs in its child process: the options, a seeded random
// source, and the channel back to the parent for steps, failures, notes and counts.
#pragma once

#include <cstdint>
#include <map>
#include <random>
#include <string>

#include "child_process.h"

namespace zu::validate {

struct Options {
    int strictness = 5;     // 1 .. 10: how many values, blocks and cycles
    std::uint32_t seed = 1; // the same seed tries the same values
    int timeLimitSeconds = 300;
    // The plug-in's documented output depends on where its calls begin: differences between
    // block sizes are reported, not failed.
    bool blockDependent = false;
};

// Lines sent to the parent, one per event: "step TEXT", "fail TEXT", "note TEXT", "skip TEXT",
// "count NAME NUMBER", "input hostile" and "input usual".
class CaseContext {
public:
    // `pluginPath` is a VST 2 file, or an LV2 plug-in's bundle folder (may be empty: the
    // installed bundles) when `pluginUri` names one.
    CaseContext(host::ChildPipe& pipe, const Options& options, const std::string& pluginPath,
                const std::string& pluginUri, std::uint32_t caseSeed);

    // Names what the case is doing now; a crash is reported with the last step named.
    void step(const std::string& what);
    // A failed check; the case goes on and fails at its end.
    void fail(const std::string& why);
    void note(const std::string& what);
    // The case cannot check anything here (no display, say): it neither passes nor fails.
    void skip(const std::string& why);
    // From here on the case gives the plug-in input that no host sends (a negative or NaN
    // sample rate, a parameter value outside 0..1): what fails is reported apart.
    void hostileInput(bool hostile);
    // Adds to one of the run's figures ("values", "blocks", "instances", "calls"); sent with the
    // next step.
    void count(const char* figure, long long n);

    int failures() const { return failed; }
    const Options& options;
    const std::string& pluginPath;
    const std::string& pluginUri;
    std::mt19937 random;

    // Strictness-scaled repetition: `atTen` at strictness 10, proportionally less below,
    // at least 1.
    int scaled(int atTen) const;

private:
    host::ChildPipe& pipe;
    int failed = 0;
    std::map<std::string, long long> counts;
};

} // namespace zu::validate
