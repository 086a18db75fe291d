/*
 * Runs each selected case in a child process of its own and turns the lines the child writes into
 * a CaseResult. readLines parses the "kind text" protocol, sorting failures into ordinary or
 * hostile by the latest "input" line and summing counts into the shared figures. validatePlugin
 * times each child, combines how it ended with the parsed lines to decide pass or fail, and stops
 * after a failed "loading" case of a VST file that the probe cannot load. The seed advances per
 * case in list order, even for cases filtered out by `only`, so a case's seed does not depend on
 * which cases are selected.
 */
#include "validator.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <sstream>

#include "cases.h"
#include "child_process.h"
#include "fault_side.h"
#include "plugin_probe.h"

namespace zu::validate {

namespace {

// Reads the child's lines into the result; repeated failures are kept once with a count.
// Returns whether the input was hostile at the end.
bool readLines(const std::string& output, CaseResult& result, Figures& figures) {
    std::istringstream lines(output);
    std::string line;
    std::map<std::string, int> repeats;
    bool hostile = false;
    while (std::getline(lines, line)) {
        // A line without a space is all kind with empty text, e.g. "step" alone sets lastStep to
        // "".
        const auto space = line.find(' ');
        const std::string kind = line.substr(0, space);
        const std::string text = space == std::string::npos ? "" : line.substr(space + 1);
        if (kind == "step") {
            result.lastStep = text;
        } else if (kind == "fail") {
            // Every occurrence is counted, but only the first is stored, in the list chosen by the
            // latest "input" line.
            if (repeats[text]++ == 0)
                (hostile ? result.hostileFailures : result.failures).push_back(text);
        } else if (kind == "input") {
            hostile = text == "hostile";
        } else if (kind == "skip") {
            result.skipped = text;
        } else if (kind == "fault") {
            result.ownFault = text == "own";
        } else if (kind == "note") {
            if (std::find(result.notes.begin(), result.notes.end(), text) == result.notes.end())
                result.notes.push_back(text);
        } else if (kind == "count") {
            const auto at = text.find(' ');
            // "count blocks 500" adds 500 to figures["blocks"]; stoll throws when the rest is not
            // a number.
            figures[text.substr(0, at)] += std::stoll(text.substr(at + 1));
        } else if (kind == "exception:") {
            result.failures.push_back("stopped by an error: " + text);
        }
    }
    // Suffixes are added only after all lines are read, e.g. a failure seen 3 times becomes "… (3
    // times)".
    for (auto* failures : {&result.failures, &result.hostileFailures})
        for (std::string& failure : *failures)
            if (const int n = repeats[failure]; n > 1)
                failure += " (" + std::to_string(n) + " times)";
    return hostile;
}

} // namespace

PluginResult validatePlugin(const std::string& path, const std::string& uri, const Options& options,
                            const std::vector<std::string>& only, Figures& figures) {
    PluginResult plugin{uri.empty() ? path : uri, {}, {}};
    const PluginCode code{path, !uri.empty()};
    std::uint32_t caseSeed = options.seed;
    for (const ValidationCase& c : uri.empty() ? validationCases() : lv2ValidationCases()) {
        // Incremented before the `only` check, so skipping a case still uses up its seed.
        ++caseSeed;
        if (!only.empty() && std::find(only.begin(), only.end(), c.name) == only.end()) continue;
        CaseResult result;
        result.name = c.name;

        const auto start = std::chrono::steady_clock::now();
        const host::ChildOutcome outcome = host::runInChild(
            [&](host::ChildPipe& pipe) {
                reportFaultsTo(pipe, code);
                CaseContext context(pipe, options, path, uri, caseSeed);
                c.run(context);
                context.step("done");
                // Exit 0 means no failures were reported, 1 that some were; reaching "done" shows
                // the case ran to its end.
                return context.failures() == 0 ? 0 : 1;
            },
            std::chrono::seconds(options.timeLimitSeconds));
        result.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const bool endedHostile = readLines(outcome.output, result, figures);
        figures["cases"] += 1;
        // A crash, timeout, other exit code or a case that never reached "done" is not clean.
        const bool clean = outcome.end == host::ChildOutcome::End::exited &&
                           (outcome.exitCode == 0 || outcome.exitCode == 1) &&
                           result.lastStep == "done";
        const bool signalled = outcome.end == host::ChildOutcome::End::signalled;
        // The child's own-fault claim stands only when it was ended by a signal.
        result.ownFault = result.ownFault && signalled;
        const std::string ending = outcome.describe() + " during \"" + result.lastStep + "\"";
        if (result.ownFault)
            result.failures.push_back("zu-validate's own fault, not the plug-in's: " + ending +
                                      " (please report it)");
        else if (!clean)
            (endedHostile ? result.hostileFailures : result.failures).push_back(ending);
        result.passed = clean && outcome.exitCode == 0 && result.failures.empty() &&
                        result.hostileFailures.empty();
        // The probe runs only for a VST file whose loading case failed, the one case that can stop
        // the rest.
        const bool unloadable =
            c.name == "loading" && uri.empty() && !result.passed && !host::probePlugin(path).loaded;
        plugin.cases.push_back(std::move(result));
        if (unloadable) {
            plugin.notRun = "the other cases were not run: the plug-in does not load";
            break;
        }
    }
    return plugin;
}

} // namespace zu::validate
