/*
 * Runs audio calls on a thread the realtime monitor watches and turns the monitor's events into
 * case findings. onWatchedThread passes an exception from that thread back to the caller. collect
 * drains the monitor after each block and adds up the events it could not keep. report then fails
 * the case with every finding and a note of any dropped count.
 */
#include "watched_calls.h"

#include <exception>
#include <thread>

namespace zu::validate {

void onWatchedThread(const std::function<void()>& body) {
    std::exception_ptr error;
    std::thread audio([&] {
        try {
            realtime::watchThisThread();
            body();
        } catch (...) {
            error = std::current_exception();
        }
    });
    audio.join();
    if (error) std::rethrow_exception(error);
}

void WatchedCalls::collect(const std::string& where) {
    long long droppedNow = 0;
    for (const realtime::Event& event : realtime::take(droppedNow)) {
        std::string at;
        for (const std::string& frame : event.where)
            at += (at.empty() ? ", at " : " <- ") + frame;
        findings.add(event.what + " in " + event.call, where + at);
    }
    dropped += droppedNow;
}

void WatchedCalls::report() {
    findings.report(context);
    if (dropped > 0)
        context.note(std::to_string(dropped) + " more events than the monitor keeps per block");
}

} // namespace zu::validate
