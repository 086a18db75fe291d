/*
 * Bodies of the benchmarks: each times one routine, or one plug-in's processing call, per
 * iteration on the next block of a Feed. Afterwards it sets a per-frame counter and, for all but
 * the gain loop itself, the gain loop's ns per frame timed right after over the same number of
 * calls. Plug-in runs also count the allocation calls made inside the timed loop and turn host
 * errors into a skipped benchmark.
 */
#include "timed_calls.h"

#include <ctime>
#include <optional>

#include "allocation_counter.h"
#include "feed.h"
#include "floors.h"
#include "host_error.h"
#include "prepared_instance.h"
#include "render.h"

namespace zu::bench {

namespace {

constexpr float kGain = 0.5f;

// Process CPU time in seconds, the same kind of clock as the library's CPU time.
double cpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The gain loop over as many calls of the same block size, timed as Google Benchmark times
// (process CPU time); in nanoseconds per frame.
double gainLoopNanoseconds(VstInt32 block, benchmark::IterationCount calls) {
    Feed feed(Input::Sine, block);
    GainRoutine routine = gainLoop;
    // The compiler must treat the pointer as unknown, so every call goes through it, as the
    // measured calls do.
    benchmark::DoNotOptimize(routine);
    const double start = cpuSeconds();
    for (benchmark::IterationCount i = 0; i < calls; ++i) {
        routine(feed.inputs(), feed.outputs(), block, kGain);
        feed.advance();
    }
    // For example, 0.0256 s over 100000 calls of 512 frames gives 0.0256e9 / 51.2e6 = 0.5 ns per
    // frame.
    return (cpuSeconds() - start) * 1e9 / (static_cast<double>(calls) * block);
}

// Shows seconds per stereo frame and, unless this is the gain loop itself, the gain loop's cost
// timed right after, so that the ratio between them is taken under the same load.
void countFrames(benchmark::State& state, VstInt32 block, bool beside = true) {
    // kIsRate with kInvert turns frames per second into seconds per frame.
    state.counters["per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * block,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (beside) state.counters[kGainBesideCounter] = gainLoopNanoseconds(block, state.iterations());
}

} // namespace

void timeGainLoop(benchmark::State& state, VstInt32 block) {
    Feed feed(Input::Sine, block);
    GainRoutine routine = gainLoop;
    benchmark::DoNotOptimize(routine);
    for (auto _ : state) {
        routine(feed.inputs(), feed.outputs(), block, kGain);
        feed.advance();
    }
    countFrames(state, block, false);
}

namespace {

void timeRoutine(benchmark::State& state, VstInt32 block, CopyRoutine routine) {
    Feed feed(Input::Sine, block);
    benchmark::DoNotOptimize(routine);
    for (auto _ : state) {
        routine(feed.inputs(), feed.outputs(), block);
        feed.advance();
    }
    countFrames(state, block);
}

} // namespace

void timeCopyLoop(benchmark::State& state, VstInt32 block) {
    timeRoutine(state, block, copyLoop);
}

void timeLookupLoop(benchmark::State& state, VstInt32 block) {
    timeRoutine(state, block, lookupLoop);
}

void timePhaseChain(benchmark::State& state, VstInt32 block) {
    timeRoutine(state, block, phaseChain);
}

void timeTransposedChain(benchmark::State& state, VstInt32 block) {
    timeRoutine(state, block, transposedChain);
}

void timePlugin(benchmark::State& state, const host::PluginLibrary& library, const Row& row,
                VstInt32 block) {
    try {
        // A fresh instance for each benchmark run, so no state carries over between runs.
        PreparedInstance prepared(library, row, block);
        std::optional<host::Setting> change;
        if (!row.everyCall.empty()) change = host::parseSetting(prepared.instance, row.everyCall);

        AEffect& record = prepared.instance.record();
        const auto routine = row.adding ? record.process : record.processReplacing;
        Feed feed(row.input, block, record.numInputs, record.numOutputs);
        // One untimed call first, so work done on the first call falls outside both the timing and
        // the allocation count.
        routine(&record, feed.inputs(), feed.outputs(), block);
        feed.advance();

        const long before = allocationCalls();
        for (auto _ : state) {
            // Stored before every call inside the timed loop, so its cost counts as the plug-in's.
            if (change) record.setParameter(&record, change->index, change->value);
            routine(&record, feed.inputs(), feed.outputs(), block);
            feed.advance();
        }
        state.counters["allocs"] = static_cast<double>(allocationCalls() - before);
        countFrames(state, block);
    } catch (const host::HostError& e) {
        // Reports the host error for this benchmark instead of its timing.
        state.SkipWithError(e.what());
    }
}

} // namespace zu::bench
