#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "child_process.h"

using namespace std::chrono_literals;
using zu::host::ChildOutcome;
using zu::host::ChildPipe;
using zu::host::runInChild;

TEST(ChildProcess, ReportsTheExitCodeAndWhatTheChildWrote) {
    const ChildOutcome outcome = runInChild(
        [](ChildPipe& pipe) {
            pipe.write("step one\n");
            pipe.write("step two\n");
            return 3;
        },
        10s);
    EXPECT_EQ(outcome.end, ChildOutcome::End::exited);
    EXPECT_EQ(outcome.exitCode, 3);
    EXPECT_FALSE(outcome.succeeded());
    EXPECT_EQ(outcome.output, "step one\nstep two\n");
    EXPECT_EQ(outcome.describe(), "exit code 3");
}

TEST(ChildProcess, SucceedsOnlyWithExitCodeZero) {
    EXPECT_TRUE(runInChild([](ChildPipe&) { return 0; }, 10s).succeeded());
}

TEST(ChildProcess, NamesTheSignalThatEndedTheChildAndKeepsWhatItWroteBefore) {
    struct Case {
        int signalNumber;
        const char* description;
    };
    for (const Case c :
         {Case{SIGBUS, "bus error (signal 7)"}, Case{SIGSEGV, "segmentation fault (signal 11)"},
          Case{SIGABRT, "abort (signal 6)"}}) {
        const ChildOutcome outcome = runInChild(
            [&](ChildPipe& pipe) {
                pipe.write("loading\n");
                ::signal(c.signalNumber, SIG_DFL);
                ::raise(c.signalNumber);
                return 0;
            },
            10s);
        EXPECT_EQ(outcome.end, ChildOutcome::End::signalled);
        EXPECT_EQ(outcome.signalNumber, c.signalNumber);
        EXPECT_EQ(outcome.describe(), c.description);
        EXPECT_EQ(outcome.output, "loading\n");
    }
}

TEST(ChildProcess, KillsAChildThatOutlivesTheLimit) {
    const auto start = std::chrono::steady_clock::now();
    const ChildOutcome outcome = runInChild(
        [](ChildPipe& pipe) {
            pipe.write("waiting\n");
            for (;;)
                ::pause();
            return 0;
        },
        300ms);
    EXPECT_EQ(outcome.end, ChildOutcome::End::timedOut);
    EXPECT_EQ(outcome.describe(), "no end within 300 ms");
    EXPECT_EQ(outcome.output, "waiting\n");
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

TEST(ChildProcess, KillsAChildThatClosedItsPipeAndHangs) {
    const ChildOutcome outcome = runInChild(
        [](ChildPipe&) {
            for (int fd = 3; fd < 256; ++fd)
                ::close(fd);
            for (;;)
                ::pause();
            return 0;
        },
        300ms);
    EXPECT_EQ(outcome.end, ChildOutcome::End::timedOut);
}

TEST(ChildProcess, AnEscapingExceptionIsWrittenAndEndsTheChildWithCode70) {
    const ChildOutcome outcome =
        runInChild([](ChildPipe&) -> int { throw std::runtime_error("no such file"); }, 10s);
    EXPECT_EQ(outcome.exitCode, 70);
    EXPECT_NE(outcome.output.find("no such file"), std::string::npos);
}

TEST(ChildProcess, TheChildsExitEndsOnlyTheChild) {
    const ChildOutcome outcome = runInChild([](ChildPipe&) -> int { std::exit(5); }, 10s);
    EXPECT_EQ(outcome.describe(), "exit code 5");
}
