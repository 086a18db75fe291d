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
};

// The header, one line per case with its failures and notes below it, the figures, and last
// "N passed, M failed".
void writeText(std::ostream& out, const RunReport& report, const char* version);
void writeJson(std::ostream& out, const RunReport& report, const char* version);

} // namespace zu::validate
