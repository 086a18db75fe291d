#include "validator.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <sstream>

#include "cases.h"
#include "child_process.h"

namespace zu::validate {

namespace {

// Reads the child's lines into the result; repeated failures are kept once with a count.
void readLines(const std::string& output, CaseResult& result, Figures& figures) {
    std::istringstream lines(output);
    std::string line;
    std::map<std::string, int> repeats;
    while (std::getline(lines, line)) {
        const auto space = line.find(' ');
        const std::string kind = line.substr(0, space);
        const std::string text = space == std::string::npos ? "" : line.substr(space + 1);
        if (kind == "step") {
            result.lastStep = text;
        } else if (kind == "fail") {
            if (repeats[text]++ == 0) result.failures.push_back(text);
        } else if (kind == "note") {
            if (std::find(result.notes.begin(), result.notes.end(), text) == result.notes.end())
                result.notes.push_back(text);
        } else if (kind == "count") {
            const auto at = text.find(' ');
            figures[text.substr(0, at)] += std::stoll(text.substr(at + 1));
        } else if (kind == "exception:") {
            result.failures.push_back("stopped by an error: " + text);
        }
    }
    for (std::string& failure : result.failures)
        if (const int n = repeats[failure]; n > 1) failure += " (" + std::to_string(n) + " times)";
}

} // namespace

PluginResult validatePlugin(const std::string& path, const std::string& uri, const Options& options,
                            const std::vector<std::string>& only, Figures& figures) {
    PluginResult plugin{uri.empty() ? path : uri, {}};
    std::uint32_t caseSeed = options.seed;
    for (const ValidationCase& c : uri.empty() ? validationCases() : lv2ValidationCases()) {
        ++caseSeed;
        if (!only.empty() && std::find(only.begin(), only.end(), c.name) == only.end()) continue;
        CaseResult result;
        result.name = c.name;
        const auto start = std::chrono::steady_clock::now();
        const host::ChildOutcome outcome = host::runInChild(
            [&](host::ChildPipe& pipe) {
                // A fault ends the child by its signal, whatever handler the program has (a
                // sanitizer's included), so the report names it.
                for (const int fault : {SIGBUS, SIGSEGV, SIGILL, SIGFPE})
                    std::signal(fault, SIG_DFL);
                CaseContext context(pipe, options, path, uri, caseSeed);
                c.run(context);
                context.step("done");
                return context.failures() == 0 ? 0 : 1;
            },
            std::chrono::seconds(options.timeLimitSeconds));
        result.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        readLines(outcome.output, result, figures);
        figures["cases"] += 1;
        const bool clean = outcome.end == host::ChildOutcome::End::exited &&
                           (outcome.exitCode == 0 || outcome.exitCode == 1) &&
                           result.lastStep == "done";
        if (!clean)
            result.failures.push_back(outcome.describe() + " during \"" + result.lastStep + "\"");
        result.passed = clean && outcome.exitCode == 0 && result.failures.empty();
        plugin.cases.push_back(std::move(result));
    }
    return plugin;
}

} // namespace zu::validate
