// Watches one thread for what a real-time audio call must not do: allocate or release memory,
// take a lock or wait, or make a system call. Events count only between begin() and end() on the
// watched thread; elsewhere the thread runs as before.
#pragma once

#include <string>
#include <vector>

namespace zu::validate::realtime {

struct Event {
    std::string what;               // "malloc", "pthread_mutex_lock", "system call write"
    std::string call;               // the audio call it happened in ("processReplacing")
    std::vector<std::string> where; // a short backtrace, the innermost caller first
};

// Makes the dynamic linker bind every symbol when a library loads, so that no audio call makes
// the first call through a lazily bound entry: starts the program again with LD_BIND_NOW set,
// unless it is set. Call first thing in main, with main's arguments.
void bindSymbolsAtLoad(char** argv);

// Starts watching the calling thread for the rest of its life. Call once per process, after the
// plug-in's libraries are loaded: functions of libraries loaded later are not watched. Throws
// host::HostError where the platform or the kernel does not allow it.
void watchThisThread();

// From begin() to end() the watched thread is inside the audio call named `call` (a string
// literal). Neither allocates nor makes a system call.
void begin(const char* call);
void end();

// The events since the last take(), symbolised, in the order they happened; at most a few
// hundred are kept between two takes (`dropped` counts the rest).
std::vector<Event> take(long long& dropped);

} // namespace zu::validate::realtime
