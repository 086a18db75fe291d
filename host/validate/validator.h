// Runs the validation cases on plug-in files, each case in a child process of its own, and
// gathers what they found.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "case_context.h"

namespace zu::validate {

struct CaseResult {
    std::string name;
    bool passed = false;
    std::vector<std::string> failures; // why it failed, one line each
    // Failures only with input that no host sends (negative or NaN sample rates, parameter values
    // outside 0..1).
    std::vector<std::string> hostileFailures;
    std::vector<std::string> notes;
    std::string skipped;   // why the case checked nothing, when it did not
    bool ownFault = false; // the case ended by a fault of the validator, not of the plug-in
    std::string lastStep;  // what it was doing when it ended
    double seconds = 0.0;
};

struct PluginResult {
    std::string path; // the file, or the LV2 plug-in's URI
    std::vector<CaseResult> cases;
    std::string notRun; // why the cases after those run were left out, when they were
};

// Figures summed over every case: "values", "blocks", "instances", "calls".
using Figures = std::map<std::string, long long>;

// Runs the named cases (all when `only` is empty) on one VST 2 file, or, when `uri` is given, on
// the LV2 plug-in of that URI (`path` is then its bundle folder, or empty for the installed
// ones). Call from a single-threaded process.
PluginResult validatePlugin(const std::string& path, const std::string& uri, const Options& options,
                            const std::vector<std::string>& only, Figures& figures);

} // namespace zu::validate
