/*
 * Collects Google Benchmark's results per repetition into cells, each keyed by a line's index and
 * a block size. After the console report it prints a Markdown table, a worst-block table and notes
 * for each group. Each benchmark must be registered through expect before its runs are reported,
 * because ReportRuns drops any run whose function name is not in expected. holds, note and
 * worstBlock attach memory figures, text and worst-block costs to a group or line. Finalize prints
 * lines in the order they were first expected and groups in the order first seen.
 */
#include "summary.h"

#include "timed_calls.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <sstream>

namespace zu::bench {

namespace {

// Formats one number into at most 31 characters; snprintf cuts anything longer, so the patterns
// used stay short.
std::string format(const char* pattern, double value) {
    char text[32];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// Fewer decimals as the value grows: 3.456 gives "3.46", 45.67 gives "45.7" and 456.7 gives "457".
std::string nanoseconds(double ns) {
    return format(ns < 10.0 ? "%.2f" : ns < 100.0 ? "%.1f" : "%.0f", ns);
}

// 2.345 gives "2.35×" and 12.34 gives "12.3×".
std::string ratio(double r) {
    return format(r < 10.0 ? "%.2f×" : "%.1f×", r);
}

// "%%" prints a literal percent sign, so 0.123 gives "12 %".
std::string percent(double fraction) {
    return format("%.0f %%", fraction * 100.0);
}

// Sorts its own copy; an even count averages the two middle values, so {4, 1, 3, 2} becomes 1, 2,
// 3, 4 and gives 2.5. Callers pass non-empty vectors: cells get a time as they are made, and
// toGain is checked first.
double medianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

} // namespace

double Summary::Cell::median() const {
    return medianOf(nsPerFrame);
}

// Runs of 100, 110 and 120 ns give (120 - 100) / 110, about 0.18, which the table prints as "18
// %".
double Summary::Cell::spread() const {
    const auto [low, high] = std::minmax_element(nsPerFrame.begin(), nsPerFrame.end());
    return (*high - *low) / median();
}

// Coloured tabular output only when standard output is a terminal.
Summary::Summary() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

// Sets the name-column width, the printed-header flag and the previous counters that the base
// reporter's ReportRuns reads, since the base ReportContext is not called here. Returning true
// lets the benchmarks run.
bool Summary::ReportContext(const Context& context) {
    name_field_width_ = context.name_field_width;
    printed_header_ = false;
    prev_counters_.clear();
    std::ostream& err = GetErrorStream();
    // Cycles per second scaled to MHz and truncated, so 2.4e9 prints as 2400.
    err << "Run on " << context.cpu_info.num_cpus << " CPUs at "
        << static_cast<long>(context.cpu_info.cycles_per_second / 1e6) << " MHz";
    if (!context.cpu_info.load_avg.empty()) {
        err << ", load average";
        for (std::size_t i = 0; i < context.cpu_info.load_avg.size(); ++i)
            err << (i == 0 ? " " : ", ") << format("%.2f", context.cpu_info.load_avg[i]);
    }
    err << "\n";
    return true;
}

// A line is stored once, found by equality, so a line measured at several block sizes keeps one
// index. Block sizes stay unique and sorted, giving ascending columns, and groups keep first-seen
// order. Registering the same benchmark name again overwrites its entry.
void Summary::expect(const std::string& benchmarkName, const Line& line, VstInt32 block) {
    auto found = std::find(lines.begin(), lines.end(), line);
    if (found == lines.end()) found = lines.insert(lines.end(), line);
    if (std::find(blocks.begin(), blocks.end(), block) == blocks.end()) {
        blocks.push_back(block);
        std::sort(blocks.begin(), blocks.end());
    }
    if (std::find(groups.begin(), groups.end(), line.group) == groups.end())
        groups.push_back(line.group);
    // The index stays valid because lines only ever grows.
    expected[benchmarkName] = {static_cast<std::size_t>(found - lines.begin()), block};
}

// The last call for a group wins.
void Summary::holds(const std::string& group, const Holding& held) {
    memory[group] = held;
}

void Summary::note(const std::string& group, const std::string& text) {
    notes[group].push_back(text);
}

// Lines keep the order of their first call; a later call for the same line and block replaces the
// earlier costs.
void Summary::worstBlock(const Line& line, VstInt32 block, const BlockCosts& costs) {
    auto found = std::find_if(worstBlocks.begin(), worstBlocks.end(),
                              [&](const auto& entry) { return entry.first == line; });
    if (found == worstBlocks.end()) found = worstBlocks.insert(worstBlocks.end(), {line, {}});
    found->second[block] = costs;
}

// Aggregate runs (the library's statistics over the repetitions) are set aside and handed to the
// base reporter in place of the raw runs, so the console shows only the statistics whenever there
// are any.
void Summary::ReportRuns(const std::vector<Run>& reports) {
    std::vector<Run> aggregates;
    for (const Run& run : reports) {
        if (run.run_type == Run::RT_Aggregate) {
            aggregates.push_back(run);
            continue;
        }
        const auto found = expected.find(run.run_name.function_name);
        if (found == expected.end()) continue;
        const auto& [line, block] = found->second;
        if (run.error_occurred) {
            note(lines[line].group, run.run_name.function_name + " failed: " + run.error_message);
            continue;
        }
        // The cell is created on the first successful run of its line and block.
        Cell& c = cells[{line, block}];
        // Adjusted CPU time is per iteration in the run's time unit; dividing by the unit's
        // multiplier gives seconds. For example, 5120 ns at block 512 stores 10 ns per frame.
        const double ns =
            run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
        c.nsPerFrame.push_back(ns / block);
        // The gain counter holds the gain loop's ns per frame, so 10 ns against 0.5 ns stores 20.
        if (const auto gain = run.counters.find(kGainBesideCounter); gain != run.counters.end())
            c.toGain.push_back(ns / block / gain->second.value);
        // Summed over all repetitions of the cell.
        if (const auto allocs = run.counters.find("allocs"); allocs != run.counters.end())
            c.allocations += allocs->second.value;
    }
    // The spread of a counter that is 0 in every run (allocations) is 0, not 0 / 0.
    for (Run& run : aggregates)
        for (auto& [name, counter] : run.counters)
            if (!std::isfinite(counter.value)) counter.value = 0.0;
    ConsoleReporter::ReportRuns(aggregates.empty() ? reports : aggregates);
}

// Linear search of lines by equality; returns nullptr when the line or that block size was never
// measured.
const Summary::Cell* Summary::cell(const Line& line, VstInt32 block) const {
    const auto l = std::find(lines.begin(), lines.end(), line);
    if (l == lines.end()) return nullptr;
    const auto found = cells.find({static_cast<std::size_t>(l - lines.begin()), block});
    return found == cells.end() ? nullptr : &found->second;
}

// Prefers the median of this cell's own ratios to the gain loop timed beside it. Otherwise it
// falls back to dividing by the floor gain loop's median at the same block: 12 ns over 0.6 ns
// gives 20. Returns 0 when there is no ratio, and callers then print none.
double Summary::ratioToGain(const Line& line, VstInt32 block) const {
    const Cell* own = cell(line, block);
    if (own == nullptr) return 0.0;
    if (!own->toGain.empty()) return medianOf(own->toGain);
    const Cell* gain = cell({kFloorGroup, kGainRow}, block);
    return gain != nullptr ? own->median() / gain->median() : 0.0;
}

// The run count in the heading is the largest number of repetitions that any cell received.
void Summary::Finalize() {
    std::ostream& out = GetOutputStream();
    std::size_t runs = 0;
    for (const auto& [key, c] : cells)
        runs = std::max(runs, c.nsPerFrame.size());
    out << "\nNanoseconds per stereo frame, median CPU time of " << runs
        << " runs, and in brackets the median ratio to the gain loop timed right after each run "
           "over as many calls; spread is the largest (slowest - fastest) / median of the "
           "line.\n\n";
    printTable(out);
    printWorstBlocks(out);
    for (const std::string& group : groups)
        printNotes(out, group);
    out.flush();
}

// A Markdown header with one column per block size in ascending order; "---:" right-aligns the
// numbers. With blocks 1 and 512 and spread, it reads "| | settings | input | call | block 1 |
// block 512 | spread |".
void Summary::printHeading(std::ostream& out, bool spread) const {
    out << "| | settings | input | call |";
    for (VstInt32 b : blocks)
        out << " block " << b << " |";
    out << (spread ? " spread |" : "") << "\n|---|---|---|---|";
    for (std::size_t i = 0; i < blocks.size(); ++i)
        out << "---:|";
    out << (spread ? "---:|" : "") << "\n";
}

// Fills the four leading columns; the group sits under the empty first heading.
void Summary::printLineStart(std::ostream& out, const Line& line) {
    out << "| " << line.group << " | " << line.row << " | " << inputName(line.input) << " | "
        << (line.adding ? "process" : "replacing") << " |";
}

// Skips lines with no measured block. A missing cell stays blank, and the spread column shows the
// largest spread among the line's cells.
void Summary::printTable(std::ostream& out) const {
    printHeading(out, true);
    for (const Line& line : lines) {
        if (std::none_of(blocks.begin(), blocks.end(), [&](VstInt32 b) { return cell(line, b); }))
            continue;
        printLineStart(out, line);
        double spread = 0.0;
        for (VstInt32 b : blocks) {
            const Cell* c = cell(line, b);
            if (c == nullptr) {
                out << " |";
                continue;
            }
            const double r = ratioToGain(line, b);
            out << " " << nanoseconds(c->median()) << (r > 0.0 ? " (" + ratio(r) + ")" : "")
                << " |";
            spread = std::max(spread, c->spread());
        }
        out << " " << percent(spread) << " |\n";
    }
}

// Each cell reads "median / slowest (slowest / median)", for example "2.00 / 6.00 (3.00×)".
void Summary::printWorstBlocks(std::ostream& out) const {
    if (worstBlocks.empty()) return;
    out << "\nWorst block: each input run block after block through a fresh instance three times, "
           "each block's time the least of its three; nanoseconds per frame of the median "
           "block / of the slowest block after the first, and in brackets slowest / median.\n\n";
    printHeading(out, false);
    for (const auto& [line, costs] : worstBlocks) {
        printLineStart(out, line);
        for (VstInt32 b : blocks) {
            const auto found = costs.find(b);
            if (found == costs.end()) {
                out << " |";
                continue;
            }
            const BlockCosts& c = found->second;
            out << " " << nanoseconds(c.median) << " / " << nanoseconds(c.worst) << " ("
                << ratio(c.worst / c.median) << ") |";
        }
        out << "\n";
    }
}

// Builds into a string stream so that the group's heading appears only when the group has
// something to say.
void Summary::printNotes(std::ostream& report, const std::string& group) const {
    std::ostringstream out;
    if (const auto held = memory.find(group); held != memory.end())
        out << "- memory per instance: " << held->second.bytes << " bytes in "
            << held->second.allocations << " allocations"
            << (held->second.complete ? "" : " (more allocations than followed)") << "\n";
    double allocations = 0.0;
    for (const Line& line : lines) {
        if (line.group != group) continue;
        for (VstInt32 b : blocks)
            if (const Cell* c = cell(line, b)) allocations += c->allocations;
        // For replacing lines on the sine with both block 1 and 512 measured: 40 ns at block 1 and
        // 8 ns per frame at block 512 print as 32 ns above.
        const Cell* one = cell(line, 1);
        const Cell* steady512 = cell(line, 512);
        if (line.input == Input::Sine && !line.adding && one != nullptr && steady512 != nullptr)
            out << "- " << line.row << ": one call of 1 frame costs " << nanoseconds(one->median())
                << " ns, " << nanoseconds(one->median() - steady512->median())
                << " ns above the per-frame cost at block 512\n";
        // Denormal and silent input are compared with the sine line of the same group, row and
        // routine.
        if (line.input == Input::Denormal || line.input == Input::Silence) {
            const Line steady{line.group, line.row, Input::Sine, line.adding};
            std::string ratios;
            for (VstInt32 b : blocks) {
                const Cell* c = cell(line, b);
                const Cell* s = cell(steady, b);
                if (c == nullptr || s == nullptr) continue;
                // Both through their ratios to the gain loop timed beside them, where there are.
                const double against = ratioToGain(steady, b);
                // A ratio of 30× against a sine at 10× gives 3.00×; taking the ratio of the two
                // ratios cancels the machine's load.
                const double r =
                    against > 0.0 ? ratioToGain(line, b) / against : c->median() / s->median();
                ratios += (ratios.empty() ? "" : ", ") + std::string("block ") + std::to_string(b) +
                          ": " + ratio(r);
            }
            if (!ratios.empty())
                out << "- " << line.row << ", " << inputName(line.input)
                    << " input against the sine: " << ratios << "\n";
        }
    }
    // Every group but the floors gets this line, even when the count is 0.
    if (group != kFloorGroup) out << "- allocations while processing: " << allocations << "\n";
    if (const auto n = notes.find(group); n != notes.end())
        for (const std::string& text : n->second)
            out << "- " << text << "\n";
    // The heading is printed only if some note was written.
    if (!out.str().empty()) report << "\n" << group << ":\n" << out.str();
}

} // namespace zu::bench
