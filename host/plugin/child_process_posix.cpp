#include <poll.h>
#include <signal.h>
#include <string.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <iostream>

#include "child_process.h"

namespace zu::host {

namespace {

constexpr int escapedExceptionCode = 70;

using Clock = std::chrono::steady_clock;

void writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        text.remove_prefix(static_cast<size_t>(n));
    }
}

[[noreturn]] void runChild(const std::function<int(ChildPipe&)>& work, int fd) {
    ChildPipe pipe(fd);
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

// Reads until the child closes its end or the deadline passes; false on the deadline.
bool collect(int fd, std::string& output, Clock::time_point deadline) {
    char buffer[4096];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) return false;
        if (ready < 0) return true;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return true;
        output.append(buffer, static_cast<size_t>(n));
    }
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
        return "no end within " + (limit.count() % 1000 == 0
                                       ? std::to_string(limit.count() / 1000) + " s"
                                       : std::to_string(limit.count()) + " ms");
    case End::notStarted:
        return "not started: " + output;
    }
    return {};
}

ChildOutcome runInChild(const std::function<int(ChildPipe&)>& work,
                        std::chrono::milliseconds limit) {
    ChildOutcome outcome;
    outcome.limit = limit;
    int fds[2];
    if (::pipe(fds) != 0) {
        outcome.output = ::strerror(errno);
        return outcome;
    }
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
    if (pid == 0) {
        ::close(fds[0]);
        runChild(work, fds[1]);
    }
    ::close(fds[1]);
    const auto deadline = Clock::now() + limit;
    bool ended = collect(fds[0], outcome.output, deadline);
    ::close(fds[0]);
    // The pipe closes when the child ends, or earlier if the work closed it: wait for the end.
    int status = 0;
    while (ended && ::waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() >= deadline)
            ended = false;
        else
            ::usleep(2000);
    }
    if (!ended) {
        ::kill(pid, SIGKILL);
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (!ended) {
        outcome.end = ChildOutcome::End::timedOut;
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
