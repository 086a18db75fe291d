/*
 * Registers floor and plug-in measurements with Google Benchmark and reports them through a
 * Summary. add tells the summary about each registered name and counts those the command-line
 * filter chooses; addPlugin loads a library, checks every row's settings on a probe instance, then
 * registers one benchmark per row and block and keeps worst-block runs aside. run performs the
 * chosen worst-block runs first and then the benchmarks, with the summary receiving their results.
 * Libraries sit behind unique_ptr so the references and pointers given to benchmarks stay valid as
 * the vector grows.
 */
#include "suite.h"

#include <algorithm>
#include <regex>

#include "host.h"
#include "host_error.h"
#include "instance_memory.h"
#include "plugin_instance.h"
#include "render.h"
#include "worst_block.h"

namespace zu::bench {

namespace {

// Whether Google Benchmark's --benchmark_filter chooses the name: a regular expression, a
// leading "-" for the names it does not match, empty or "all" for every name.
bool chosenBy(const std::string& filter, const std::string& name) {
    if (filter.empty() || filter == "all") return true;
    // A leading "-" inverts the match of the rest of the pattern; the pattern is compiled anew on
    // each call.
    if (filter[0] == '-') return !std::regex_search(name, std::regex(filter.substr(1)));
    return std::regex_search(name, std::regex(filter));
}

} // namespace

void Suite::add(const std::string& name, const Line& line, VstInt32 block,
                benchmark::internal::Benchmark* benchmark) {
    // A minimum time is set only when the suite was given one; otherwise the command line's flags
    // decide.
    if (seconds > 0.0) benchmark->MinTime(seconds);
    // The summary expects every registered name, whether or not the filter chooses it.
    summary.expect(name, line, block);
    // The bool adds 0 or 1 to the count.
    timings += chosenBy(benchmark::GetBenchmarkFilter(), name);
}

void Suite::addFloors(const std::vector<VstInt32>& blocks) {
    const std::pair<const char*, void (*)(benchmark::State&, VstInt32)> floors[] = {
        {kCopyRow, timeCopyLoop},
        {kGainRow, timeGainLoop},
        {kLookupRow, timeLookupLoop},
        {kPhaseRow, timePhaseChain},
        {kTransposedChainRow, timeTransposedChain}};
    for (VstInt32 block : blocks)
        for (const auto& [row, body] : floors) {
            // Names take the form group/row/block, one per floor routine and block size.
            const std::string name =
                std::string(kFloorGroup) + "/" + row + "/" + std::to_string(block);
            add(name, {kFloorGroup, row}, block,
                benchmark::RegisterBenchmark(name.c_str(), body, block));
        }
}

void Suite::addPlugin(const std::string& group, const std::string& path,
                      const std::vector<Row>& rows) {
    const host::PluginLibrary& library =
        *libraries.emplace_back(std::make_unique<host::PluginLibrary>(path));
    summary.holds(group, instanceMemory(library));
    // A first instance answers the flags and tries every setting, so that a wrong one is
    // reported before anything runs.
    host::Host host;
    host::PluginInstance probe(library, host);
    for (const Row& row : rows) {
        for (const std::string& setting : row.settings)
            host::applySetting(probe, setting);
        // The every-call setting is only parsed here, so a wrong one fails before any run.
        if (!row.everyCall.empty()) host::parseSetting(probe, row.everyCall);
    }
    const bool replacing = (probe.record().flags & effFlagsCanReplacing) != 0;
    if (!replacing) summary.note(group, "declares no processReplacing: measured through process");

    for (const Row& row : rows) {
        // Rows through process are always kept; rows through processReplacing are skipped when the
        // plug-in does not declare it.
        if (!row.adding && !replacing) continue;
        const Line line{group, row.label, row.input, row.adding};
        for (VstInt32 block : row.blocks) {
            // For example "ZuTremolo/SINE, normal/sine/replacing/512".
            const std::string name =
                group + "/" + row.label + "/" + std::string(inputName(row.input)) + "/" +
                (row.adding ? "process" : "replacing") + "/" + std::to_string(block);
            add(name, line, block,
                benchmark::RegisterBenchmark(name.c_str(), timePlugin, std::cref(library), row,
                                             block));
            if (row.worstBlock)
                worstBlockRuns.push_back({group + "/" + row.label + "/" +
                                              std::string(inputName(row.input)) + "/worst/" +
                                              std::to_string(block),
                                          line, &library, row, block});
        }
    }
}

std::size_t Suite::chosenWorstBlocks() const {
    const std::string filter = benchmark::GetBenchmarkFilter();
    return static_cast<std::size_t>(
        std::count_if(worstBlockRuns.begin(), worstBlockRuns.end(),
                      [&](const WorstBlockRun& run) { return chosenBy(filter, run.name); }));
}

void Suite::run() {
    const std::string filter = benchmark::GetBenchmarkFilter();
    for (const WorstBlockRun& run : worstBlockRuns) {
        if (!chosenBy(filter, run.name)) continue;
        try {
            summary.worstBlock(run.line, run.block,
                               timeEveryBlock(*run.library, run.row, run.block, material));
        } catch (const host::HostError& e) {
            // A failing run is noted against its group, and the loop goes on with the next.
            summary.note(run.line.group, run.name + " failed: " + e.what());
        }
    }
    // The summary is passed as the reporter for Google Benchmark's runs.
    benchmark::RunSpecifiedBenchmarks(&summary);
}

} // namespace zu::bench
