/*
 * Implements runInChild with fork, a pipe and an anonymous shared mapping. The child runs the
 * work, writes to the pipe and stores its progress count in the mapping. The parent reads the pipe
 * in collect, checking a StallWatch and the deadline at least every 100 ms, then reaps the child,
 * killing it first when time ran out or it stalled.
 */
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <iostream>
#include <new>

#include "child_process.h"

namespace zu::host {

namespace {

constexpr int escapedExceptionCode = 70;

using Clock = std::chrono::steady_clock;

// Retries interrupted and partial writes; any other failure drops the rest.
void writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        text.remove_prefix(static_cast<size_t>(n));
    }
}

[[noreturn]] void runChild(const std::function<int(ChildPipe&)>& work, int fd,
                           ChildProgress& shared) {
    ChildPipe pipe(fd, shared);
    // Starts as 70, so an exception caught below ends the child with that code.
    int code = escapedExceptionCode;
    try {
        code = work(pipe);
    } catch (const std::exception& e) {
        pipe.write(std::string("\nexception: ") + e.what() + "\n");
    } catch (...) {
        pipe.write("\nexception of unknown type\n");
    }
    ::_exit(code);
}

// ChildProgress in memory that stays shared with the child after the fork.
class SharedProgress {
public:
    // MAP_SHARED with MAP_ANONYMOUS keeps the page shared by parent and child across fork. The
    // ChildProgress is built in it by placement new; a failed mapping leaves get() null.
    SharedProgress()
        : memory(::mmap(nullptr, sizeof(ChildProgress), PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0)) {
        if (memory != MAP_FAILED) progress = new (memory) ChildProgress;
    }
    ~SharedProgress() {
        if (progress != nullptr) ::munmap(memory, sizeof(ChildProgress));
    }
    SharedProgress(const SharedProgress&) = delete;
    SharedProgress& operator=(const SharedProgress&) = delete;

    ChildProgress* get() const { return progress; }

private:
    void* memory;
    ChildProgress* progress = nullptr;
};

// The parent looks at the child at least this often.
constexpr std::chrono::milliseconds kLookInterval{100};

// Finds a stall: the progress count unchanged for the limit while watched. A gap between two
// looks counts for at most two intervals, since a longer one means the parent did not run.
class StallWatch {
public:
    StallWatch(const ChildProgress& shared, std::chrono::milliseconds limit)
        : shared(shared), limit(limit) {}

    // Each look adds the time since the last one, capped at 200 ms. With a 10 s limit the count
    // must stay the same over 50 to 100 looks, and a minute in which the tool was stopped adds
    // only 200 ms.
    bool stalled(Clock::time_point now) {
        const Clock::duration gap = std::min<Clock::duration>(now - looked, 2 * kLookInterval);
        looked = now;
        const std::uint64_t count = shared.count.load(std::memory_order_relaxed);
        // A changed count, an ended watch or no limit resets the still time. Since last starts at
        // 0, a child that never reports progress counts as still from the start.
        if (limit.count() <= 0 || count != last ||
            shared.watched.load(std::memory_order_relaxed) == 0) {
            last = count;
            still = Clock::duration::zero();
            return false;
        }
        still += gap;
        return still >= limit;
    }

private:
    const ChildProgress& shared;
    std::chrono::milliseconds limit;
    Clock::time_point looked = Clock::now();
    std::uint64_t last = 0;
    Clock::duration still = Clock::duration::zero();
};

enum class Collected { closed, timedOut, stalled };

// Reads until the child closes its end, the deadline passes or the child stalls.
Collected collect(int fd, std::string& output, Clock::time_point deadline, StallWatch& watch) {
    char buffer[4096];
    for (;;) {
        const auto now = Clock::now();
        // Both checks come before every poll, and poll waits at most 100 ms, so they are noticed
        // soon even when the child writes nothing.
        if (watch.stalled(now)) return Collected::stalled;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        if (left.count() <= 0) return Collected::timedOut;
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(std::min(left, kLookInterval).count()));
        if (ready == 0 || (ready < 0 && errno == EINTR)) continue;
        // A poll failure other than EINTR is treated as the end of the pipe; read returns 0 once
        // every write end is closed.
        if (ready < 0) return Collected::closed;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return Collected::closed;
        output.append(buffer, static_cast<size_t>(n));
    }
}

// "10 s", or "300 ms" when not whole seconds.
std::string spanText(std::chrono::milliseconds span) {
    // 10000 gives "10 s"; 1500 gives "1500 ms".
    return span.count() % 1000 == 0 ? std::to_string(span.count() / 1000) + " s"
                                    : std::to_string(span.count()) + " ms";
}

} // namespace

void ChildPipe::write(std::string_view text) {
    writeAll(fd, text);
}

std::string signalName(int signalNumber) {
    switch (signalNumber) {
    case SIGSEGV:
        return "segmentation fault";
    case SIGBUS:
        return "bus error";
    case SIGFPE:
        return "floating-point exception";
    case SIGILL:
        return "illegal instruction";
    case SIGABRT:
        return "abort";
    case SIGKILL:
        return "killed";
    case SIGTERM:
        return "terminated";
    case SIGTRAP:
        return "trace trap";
    case SIGPIPE:
        return "broken pipe";
    default:
        break;
    }
    // Other signals use the system's text in lower case, or "signal" when there is none.
    const char* text = ::strsignal(signalNumber);
    std::string name = text ? text : "signal";
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

std::string ChildOutcome::describe() const {
    switch (end) {
    case End::exited:
        return "exit code " + std::to_string(exitCode);
    case End::signalled:
        return signalName(signalNumber) + " (signal " + std::to_string(signalNumber) + ")";
    case End::timedOut:
        return "no end within " + spanText(limit);
    case End::stalled:
        return "no progress for " + spanText(stallLimit);
    case End::notStarted:
        return "not started: " + output;
    }
    return {};
}

ChildOutcome runInChild(const std::function<int(ChildPipe&)>& work, std::chrono::milliseconds limit,
                        std::chrono::milliseconds stallLimit) {
    ChildOutcome outcome;
    outcome.limit = limit;
    outcome.stallLimit = stallLimit;
    const SharedProgress shared;
    if (shared.get() == nullptr) {
        outcome.output = ::strerror(errno);
        return outcome;
    }
    int fds[2];
    if (::pipe(fds) != 0) {
        outcome.output = ::strerror(errno);
        return outcome;
    }
    // Buffered output is flushed so the child does not write it a second time from its copy of the
    // buffers.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        outcome.output = ::strerror(errno);
        ::close(fds[0]);
        ::close(fds[1]);
        return outcome;
    }
    // The child closes the read end and never returns from runChild.
    if (pid == 0) {
        ::close(fds[0]);
        runChild(work, fds[1], *shared.get());
    }
    ::close(fds[1]);
    // With the parent's write end closed, the child holds the only one, so the pipe reads as ended
    // when the child ends. The deadline counts from here.
    const auto deadline = Clock::now() + limit;
    StallWatch watch(*shared.get(), stallLimit);
    Collected collected = collect(fds[0], outcome.output, deadline, watch);
    ::close(fds[0]);
    // The pipe closes when the child ends, or earlier if the work closed it: wait for the end.
    int status = 0;
    // The child may have closed the pipe and still run, so waitpid is polled every 2 ms, with the
    // deadline and the stall watch still applied.
    while (collected == Collected::closed && ::waitpid(pid, &status, WNOHANG) == 0) {
        const auto now = Clock::now();
        if (now >= deadline)
            collected = Collected::timedOut;
        else if (watch.stalled(now))
            collected = Collected::stalled;
        else
            ::usleep(2000);
    }
    // waitpid reaps the killed child, retrying when a signal interrupts it.
    if (collected != Collected::closed) {
        ::kill(pid, SIGKILL);
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    outcome.progress = shared.get()->count.load(std::memory_order_relaxed);
    // A timeout or stall is reported as such, although the status then shows SIGKILL.
    if (collected == Collected::timedOut) {
        outcome.end = ChildOutcome::End::timedOut;
    } else if (collected == Collected::stalled) {
        outcome.end = ChildOutcome::End::stalled;
    } else if (WIFSIGNALED(status)) {
        outcome.end = ChildOutcome::End::signalled;
        outcome.signalNumber = WTERMSIG(status);
    } else {
        outcome.end = ChildOutcome::End::exited;
        outcome.exitCode = WEXITSTATUS(status);
    }
    return outcome;
}

} // namespace zu::host
