// zu-validate PLUGIN...: runs the validation cases on each plug-in file, each case in a child
// process of its own, and prints a report ending "N passed, M failed"; exit 1 on any failure.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "cases.h"
#include "command_line.h"
#include "lv2_plugin.h"
#include "realtime_monitor.h"
#include "report.h"
#include "validator.h"

namespace {

using zu::host::numberOf;
using zu::host::UsageError;

// The usage text printed for -h and --help; the six names in braces are the options that the text
// shows taking a value.
const zu::host::ToolInfo kTool{
    "zu-validate",
    "usage: zu-validate [OPTIONS] PLUGIN...\n"
    "Runs the validation cases on each VST2 plug-in file (loading, dispatcher, parameters,\n"
    "programs, processing, realtime, threads, editor), each case in a child process of its own, so "
    "that a "
    "crash\n"
    "fails that case and names the step it was on (and says so when the fault was\n"
    "zu-validate's own). What fails only with input no host sends (a sample rate of 0, below\n"
    "0 or NaN, a parameter value outside 0..1) is listed after the rest. A file that does not\n"
    "load fails \"loading\" alone; the editor case is skipped without a display. Ends with\n"
    "\"N passed, M failed\"; exits 1 when any case failed.\n"
    "\n"
    "  --strictness N      1 to 10 (default 5): how many values, blocks and cycles\n"
    "  --seed N            seed of the random values and block sizes (default 1)\n"
    "  --time-limit S      seconds each case may take (default 300)\n"
    "  --case NAME         run only this case (repeatable)\n"
    "  --block-dependent NAME\n"
    "                      the plug-in NAME (file name without extension, or LV2 URI)\n"
    "                      documents output that depends on where calls begin: block-size\n"
    "                      differences are reported, not failed (repeatable)\n"
    "  --json FILE         also write the report as JSON to FILE (- for standard output,\n"
    "                      which then carries only the JSON)\n"
    "  -h, --help          this text\n"
    "  --version           the version\n",
    {{"--strictness"},
     {"--seed"},
     {"--time-limit"},
     {"--case"},
     {"--block-dependent"},
     {"--json"}}};

// Throws HostError, before any case runs, when the report could not be written to `path`.
void checkWritable(const std::string& path) {
    const std::filesystem::path file(path);
    // A bare name such as report.json has no parent path, so its folder is the working directory.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    // The error_code overloads turn a failed lookup into false instead of an exception, so a
    // missing path reaches the folder check below.
    std::error_code error;
    if (std::filesystem::is_directory(file, error))
        throw zu::host::HostError("cannot write the JSON report to '" + path + "': a folder");
    if (!std::filesystem::is_directory(folder, error))
        throw zu::host::HostError("cannot write the JSON report to '" + path + "': no folder '" +
                                  folder.string() + "'");
    const bool exists = std::filesystem::exists(file, error);
    // An existing file needs write access to itself, a new one to the folder it would be made in:
    // with out/ present and out/r.json absent, "--json out/r.json" checks out/. errno still holds
    // access's failure when strerror reads it.
    if (::access(exists ? path.c_str() : folder.c_str(), W_OK) != 0)
        throw zu::host::HostError("cannot write the JSON report to '" + path +
                                  "': " + std::strerror(errno));
}

// Parses the options, checks every --case and --block-dependent name before any plug-in is loaded,
// validates the plug-ins in the order given, then writes the report and returns the exit code.
int validate(const zu::host::CommandLine& line) {
    if (line.positional.empty()) throw UsageError("no plug-in file given");
    zu::validate::RunReport report;
    // A reference into the report, so the parsed values are the ones the report later prints.
    zu::validate::Options& options = report.options;
    // Only the three numeric options are read here; the repeatable ones are collected with
    // line.all below.
    for (const auto& [name, value] : line.options) {
        if (name == "--strictness") {
            options.strictness = numberOf<int>(name, value);
            if (options.strictness < 1 || options.strictness > 10)
                throw UsageError("--strictness takes 1 to 10, not " + value);
        } else if (name == "--seed") {
            options.seed = numberOf<std::uint32_t>(name, value);
        } else if (name == "--time-limit") {
            options.timeLimitSeconds = numberOf<int>(name, value);
            if (options.timeLimitSeconds < 1) throw UsageError("--time-limit takes 1 or more");
        }
    }
    // A name counts as known when it is in either table, so an LV2-only name such as "ports"
    // passes even when only VST 2 files are given.
    const std::vector<std::string> only = line.all("--case");
    for (const std::string& name : only) {
        bool known = false;
        for (const auto* cases :
             {&zu::validate::validationCases(), &zu::validate::lv2ValidationCases()})
            for (const auto& c : *cases)
                known = known || c.name == name;
        if (!known) throw UsageError("no case named '" + name + "'");
    }
    const std::vector<std::string> blockDependent = line.all("--block-dependent");
    const std::vector<std::string> json = line.all("--json");
    // Only the last --json counts; "-" makes standard output carry the JSON alone, which also
    // silences the "validating" lines on standard error. With "--json a --json -", no file is
    // written.
    const bool jsonOnly = !json.empty() && json.back() == "-";
    // Checked now so that an unwritable path fails before any case runs rather than after all of
    // them.
    if (!json.empty() && !jsonOnly) checkWritable(json.back());

    // Each plug-in as its file, or as its bundle and URI, named as --block-dependent names it.
    struct Job {
        std::string path, uri, name;
    };
    std::vector<Job> jobs;
    for (const std::string& argument : line.positional) {
        // An existing regular file is taken as a VST 2 plug-in, named by its stem: /x/ZuFaulty.so
        // gives "ZuFaulty".
        if (std::filesystem::is_regular_file(argument)) {
            jobs.push_back({argument, "", std::filesystem::path(argument).stem().string()});
            continue;
        }
        std::string bundle;
        // Anything else is looked up as an LV2 bundle or URI; the call fills `bundle`, and one
        // argument may give several plug-ins, each a job named by its URI.
        const std::vector<std::string> uris = zu::validate::lv2PluginsNamed(argument, bundle);
        if (uris.empty())
            throw UsageError("'" + argument + "' is no plug-in file, LV2 bundle or LV2 URI");
        for (const std::string& uri : uris)
            jobs.push_back({bundle, uri, uri});
    }
    for (const std::string& name : blockDependent)
        if (std::none_of(jobs.begin(), jobs.end(), [&](const Job& j) { return j.name == name; })) {
            std::string names;
            for (const Job& j : jobs)
                names += (names.empty() ? "" : ", ") + j.name;
            throw UsageError("--block-dependent " + name + " names none of the plug-ins given (" +
                             names + ")");
        }

    const auto validate = [&](const std::string& path, const std::string& uri,
                              const std::string& name) {
        // A copy, so that blockDependent is set for this plug-in alone and never leaks into the
        // next.
        zu::validate::Options forPlugin = options;
        forPlugin.blockDependent =
            std::find(blockDependent.begin(), blockDependent.end(), name) != blockDependent.end();
        if (!jsonOnly) std::cerr << "validating " << (uri.empty() ? path : uri) << "\n";
        report.plugins.push_back(
            zu::validate::validatePlugin(path, uri, forPlugin, only, report.figures));
    };
    for (const Job& job : jobs)
        validate(job.path, job.uri, job.name);
    if (jsonOnly) {
        zu::validate::writeJson(std::cout, report, zu::host::toolsVersion());
    } else {
        zu::validate::writeText(std::cout, report, zu::host::toolsVersion());
        if (!json.empty()) {
            // The path passed checkWritable before the run, but the file is opened only now and
            // can still fail.
            std::ofstream file(json.back());
            if (!file) throw zu::host::HostError("cannot write '" + json.back() + "'");
            zu::validate::writeJson(file, report, zu::host::toolsVersion());
        }
    }
    // Exit 1 when any case of any plug-in failed.
    return report.failed() == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    // Called first thing in main, before runTool reads the command line.
    zu::validate::realtime::bindSymbolsAtLoad(argv);
    return zu::host::runTool(kTool, argc, argv, validate);
}
