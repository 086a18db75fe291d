/*
 * Renders a finished RunReport two ways: as aligned text for a person and as a JSON object for
 * programs. The four counting methods each walk every case of every plug-in. A case with a
 * non-empty `skipped` reason counts only as skipped, whatever its `passed` flag, so passed, failed
 * and skipped together cover each case exactly once. Both writers print the options header, the
 * per-case lines, the figures and these totals, with JSON strings escaped through jsonString.
 */
#include "report.h"

#include <cstdio>
#include <string>

#include "json_text.h"

namespace zu::validate {

namespace {

using zu::host::jsonString;

// One decimal place, e.g. 2.345 gives "2.3 s"; snprintf truncates rather than overflows the
// 32-byte buffer for huge values.
std::string seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", s);
    return text;
}

// Comma-separated escaped strings, e.g. {"a", "b"} gives ["a", "b"]; an empty vector gives [].
void jsonList(std::ostream& out, const std::vector<std::string>& items) {
    out << "[";
    for (std::size_t i = 0; i < items.size(); ++i)
        out << (i ? ", " : "") << jsonString(items[i]);
    out << "]";
}

// Pairs come out in the map's key order, e.g. {blocks 1500, cases 3} gives "blocks 1500, cases 3";
// an empty map gives an empty string.
std::string figureText(const Figures& figures) {
    std::string text;
    for (const auto& [name, n] : figures)
        text += (text.empty() ? "" : ", ") + name + " " + std::to_string(n);
    return text;
}

} // namespace

// A skipped case is never counted here, even when `passed` is set.
int RunReport::passed() const {
    int n = 0;
    for (const PluginResult& p : plugins)
        for (const CaseResult& c : p.cases)
            n += c.passed && c.skipped.empty() ? 1 : 0;
    return n;
}

int RunReport::failed() const {
    int n = 0;
    for (const PluginResult& p : plugins)
        for (const CaseResult& c : p.cases)
            n += !c.passed && c.skipped.empty() ? 1 : 0;
    return n;
}

// Any non-empty skip reason counts, whatever `passed` and the failure lists hold.
int RunReport::skipped() const {
    int n = 0;
    for (const PluginResult& p : plugins)
        for (const CaseResult& c : p.cases)
            n += c.skipped.empty() ? 0 : 1;
    return n;
}

// `skipped` is not checked here, and only cases with no ordinary failure at all count.
int RunReport::failedOnlyWithHostileInput() const {
    int n = 0;
    for (const PluginResult& p : plugins)
        for (const CaseResult& c : p.cases)
            n += c.failures.empty() && !c.hostileFailures.empty() ? 1 : 0;
    return n;
}

void writeText(std::ostream& out, const RunReport& report, const char* version) {
    out << "zu-validate " << version << ": strictness " << report.options.strictness << ", seed "
        << report.options.seed << ", time limit " << report.options.timeLimitSeconds
        << " s per case\n";
    for (const PluginResult& plugin : report.plugins) {
        out << "\n" << plugin.path << "\n";
        for (const CaseResult& c : plugin.cases) {
            char line[128];
            // "skip" wins over the `passed` flag, matching how passed() and skipped() count.
            const char* status = !c.skipped.empty() ? "skip" : c.passed ? "pass" : "FAIL";
            // The widths line the columns up; a name over 11 characters pushes the time right, and
            // snprintf cuts any line past 127 characters.
            std::snprintf(line, sizeof line, "  %-4s  %-11s %s\n", status, c.name.c_str(),
                          seconds(c.seconds).c_str());
            out << line;
            if (!c.skipped.empty()) out << "        " << c.skipped << "\n";
            for (const std::string& failure : c.failures)
                out << "        " << failure << "\n";
            for (const std::string& failure : c.hostileFailures)
                out << "        only with input no host sends: " << failure << "\n";
            for (const std::string& note : c.notes)
                out << "        note: " << note << "\n";
        }
        // Printed after the cases that did run, once per plug-in.
        if (!plugin.notRun.empty()) out << "  " << plugin.notRun << "\n";
    }
    out << "\n" << figureText(report.figures) << "\n";
    out << report.passed() << " passed, " << report.failed() << " failed";
    // The hostile-only count is shown only when non-zero, as a part of the failed total.
    if (const int n = report.failedOnlyWithHostileInput(); n > 0)
        out << " (" << n << " only with input no host sends)";
    if (const int n = report.skipped(); n > 0) out << ", " << n << " skipped";
    out << "\n";
}

void writeJson(std::ostream& out, const RunReport& report, const char* version) {
    out << "{\n  \"validator\": " << jsonString(std::string("zu-validate ") + version)
        << ",\n  \"strictness\": " << report.options.strictness
        << ",\n  \"seed\": " << report.options.seed
        << ",\n  \"timeLimitSeconds\": " << report.options.timeLimitSeconds
        << ",\n  \"plugins\": [";
    for (std::size_t p = 0; p < report.plugins.size(); ++p) {
        const PluginResult& plugin = report.plugins[p];
        out << (p ? "," : "") << "\n    {\"path\": " << jsonString(plugin.path) << ", \"cases\": [";
        for (std::size_t i = 0; i < plugin.cases.size(); ++i) {
            const CaseResult& c = plugin.cases[i];
            // Seconds go out at the stream's default precision, not the one decimal of the text
            // form.
            out << (i ? "," : "") << "\n      {\"name\": " << jsonString(c.name)
                << ", \"passed\": " << (c.passed ? "true" : "false")
                << ", \"seconds\": " << c.seconds << ", \"failures\": ";
            jsonList(out, c.failures);
            out << ", \"hostileInputFailures\": ";
            jsonList(out, c.hostileFailures);
            out << ", \"ownFault\": " << (c.ownFault ? "true" : "false")
                << ", \"skipped\": " << jsonString(c.skipped) << ", \"notes\": ";
            jsonList(out, c.notes);
            out << ", \"lastStep\": " << jsonString(c.lastStep) << "}";
        }
        out << "], \"notRun\": " << jsonString(plugin.notRun) << "}";
    }
    out << "\n  ],\n  \"figures\": {";
    bool first = true;
    for (const auto& [name, n] : report.figures) {
        out << (first ? "" : ", ") << jsonString(name) << ": " << n;
        first = false;
    }
    // The same counts the text form prints, so both outputs agree on totals.
    out << "},\n  \"passed\": " << report.passed() << ",\n  \"failed\": " << report.failed()
        << ",\n  \"skipped\": " << report.skipped() << "\n}\n";
}

} // namespace zu::validate
