// Runs a piece of work in a child process, so that whatever the work does to its process (a
// crash, a hang, a call of exit) ends only the child: the caller learns how it ended and what it
// wrote to its pipe. POSIX only; the Windows build leaves it out.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace zu::host {

// The child's end of the pipe to the parent. Writes are unbuffered, so what was written before
// a crash reaches the parent.
class ChildPipe {
public:
    explicit ChildPipe(int fd) : fd(fd) {}
    void write(std::string_view text);

private:
    int fd;
};

struct ChildOutcome {
    enum class End { exited, signalled, timedOut, notStarted };
    End end = End::notStarted;
    int exitCode = 0;     // when exited
    int signalNumber = 0; // when signalled
    std::string output;   // everything the child wrote to its pipe, also when it crashed
    std::chrono::milliseconds limit{0};

    bool succeeded() const { return end == End::exited && exitCode == 0; }
    // One line for a person: "exit code 3", "bus error (signal 7)", "no end within 10 s",
    // "not started: <reason>".
    std::string describe() const;
};

// Forks; the child runs `work` and ends with its result as exit code (an escaping exception is
// written to the pipe and ends it with code 70). The parent collects the pipe until the child
// ends; when `limit` passes first, the child is killed and the outcome is timedOut.
// Call from a single-threaded process (fork copies only the calling thread). `std::cout` and
// stdio are flushed before the fork. The child leaves with _exit: no atexit handlers, no
// static destructors.
ChildOutcome runInChild(const std::function<int(ChildPipe&)>& work,
                        std::chrono::milliseconds limit);

// Lower-case name of a signal: "segmentation fault", "bus error", "abort", ...
std::string signalName(int signalNumber);

} // namespace zu::host
