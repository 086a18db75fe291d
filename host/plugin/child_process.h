// Runs a piece of work in a child process, so that whatever the work does to its process (a
// crash, a hang, a call of exit) ends only the child: the caller learns how it ended and what it
// wrote to its pipe. POSIX only; the Windows build leaves it out.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zu::host {

// What the child tells the parent while it works, in memory they share: a count that grows as
// the work goes on (such as frames done), and whether the parent watches it for a stall.
struct ChildProgress {
    std::atomic<std::uint64_t> count{0};
    std::atomic<std::uint32_t> watched{1};
};

// The child's end of the pipe to the parent. Writes are unbuffered, so what was written before
// a crash reaches the parent.
class ChildPipe {
public:
    ChildPipe(int fd, ChildProgress& shared) : fd(fd), shared(shared) {}
    void write(std::string_view text);
    // How far the work has come: one relaxed store, cheap enough for every block.
    void progress(std::uint64_t count) { shared.count.store(count, std::memory_order_relaxed); }
    // Ends the watch for a stall, before a last step that may take long (closing a file).
    void endWatch() { shared.watched.store(0, std::memory_order_relaxed); }

private:
    int fd;
    ChildProgress& shared;
};

struct ChildOutcome {
    enum class End { exited, signalled, timedOut, stalled, notStarted };
    End end = End::notStarted;
    int exitCode = 0;           // when exited
    int signalNumber = 0;       // when signalled
    std::string output;         // everything the child wrote to its pipe, also when it crashed
    std::uint64_t progress = 0; // the last count the child gave ChildPipe::progress
    std::chrono::milliseconds limit{0};
    std::chrono::milliseconds stallLimit{0};

    bool succeeded() const { return end == End::exited && exitCode == 0; }
    // One line for a person: "exit code 3", "bus error (signal 7)", "no end within 10 s",
    // "no progress for 10 s", "not started: <reason>".
    std::string describe() const;
};

// Forks; the child runs `work` and ends with its result as exit code (an escaping exception is
// written to the pipe and ends it with code 70). The parent collects the pipe until the child
// ends; when `limit` passes first, the child is killed and the outcome is timedOut. With a
// `stallLimit` above 0, the child is also killed when its progress count has stayed the same
// that long while watched (from the start until ChildPipe::endWatch); the outcome is stalled.
// Only time in which the parent runs counts for a stall, so a tool stopped with Ctrl-Z and
// continued does not find its child stalled.
// Call from a single-threaded process (fork copies only the calling thread). `std::cout` and
// stdio are flushed before the fork. The child leaves with _exit: no atexit handlers, no
// static destructors.
ChildOutcome runInChild(const std::function<int(ChildPipe&)>& work, std::chrono::milliseconds limit,
                        std::chrono::milliseconds stallLimit = std::chrono::milliseconds(0));

// Lower-case name of a signal: "segmentation fault", "bus error", "abort", ...
std::string signalName(int signalNumber);

} // namespace zu::host
