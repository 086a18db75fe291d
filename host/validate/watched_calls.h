// The audio calls of a realtime case, run on a thread the monitor watches, and what they did
// that a real-time call must not do, gathered as findings.
#pragma once

#include <functional>
#include <string>

#include "case_context.h"
#include "findings.h"
#include "realtime_monitor.h"

namespace zu::validate {

// Runs `body` on a new thread that the monitor watches and waits for it; an exception that
// ends `body` is thrown again here.
void onWatchedThread(const std::function<void()>& body);

class WatchedCalls {
public:
    explicit WatchedCalls(CaseContext& context) : context(context) {}

    // Runs `run` as the audio call named `name` (a string literal).
    template <class Run> void call(const char* name, Run run) {
        realtime::begin(name);
        run();
        realtime::end();
    }

    // The events since the last collect() as findings "WHAT in CALL", first at `where` (the
    // run and the block).
    void collect(const std::string& where);
    // Each finding as a failure of the case.
    void report();

private:
    CaseContext& context;
    Findings findings;
    long long dropped = 0;
};

} // namespace zu::validate
