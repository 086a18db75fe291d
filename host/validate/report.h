// The report of a run: text for a person (to paste into a bug) and JSON for programs.
#pragma once

#include <ostream>
#include <vector>

#include "validator.h"

namespace zu::validate {

struct RunReport {
    Options options;
    std::vector<PluginResult> plugins;
    Figures figures;

    int passed() const;
    int failed() const;
    int skipped() const;
    // Failed cases whose every failure came with input that no host sends.
    int failedOnlyWithHostileInput() const;
};

// The header, one line per case ("pass", "FAIL" or "skip") with its failures below it, those
// with input that no host sends after the others, then its notes; the figures, and last
// "N passed, M failed" (with the cases skipped and those failed only with hostile input, when
// there are any).
void writeText(std::ostream& out, const RunReport& report, const char* version);
void writeJson(std::ostream& out, const RunReport& report, const char* version);

} // namespace zu::validate
