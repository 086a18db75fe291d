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
    std::vector<std::string> notes;
    std::string lastStep; // what it was doing when it ended
    double seconds = 0.0;
};

struct PluginResult {
    std::string path; // the file, or the LV2 plug-in's URI
    std::vector<CaseResult> cases;
};

// Figures summed over every case: "values", "blocks", "instances", "calls".
using Figures = std::map<std::string, long long>;

// Runs the named cases (all when `only` is empty) on one VST 2 file, or, when `uri` is given, on
// the LV2 plug-in of that URI (`path` is then its bundle folder, or empty for the installed
// ones). Call from a single-threaded process.
PluginResult validatePlugin(const std::string& path, const std::string& uri, const Options& options,
                            const std::vector<std::string>& only, Figures& figures);

} // namespace zu::validate
