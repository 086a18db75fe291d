/*
 * Tests runInChild: exit codes, the text the child wrote, ending signals, the overall time limit
 * and the progress watch. Each case runs a lambda in a child and checks the ChildOutcome fields
 * and describe() texts, which the probe puts into its messages.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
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
    // Only exit code 0 counts as success, even though the child returned normally here.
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
        // Resetting to SIG_DFL before raise makes the signal end the child even if a handler was
        // installed, which is what the probe does for load faults.
        const ChildOutcome outcome = runInChild(
            [&](ChildPipe& pipe) {
                // Written before the signal; it must still appear in output, so the parent keeps
                // whatever arrived before the child died.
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
            // pause never returns, so only the 300 ms limit can end the child; the loose 5 s bound
            // checks that the kill comes promptly.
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
            // Closing descriptors 3 to 255 takes the pipe with them, so end of file on the pipe
            // cannot count as the child's end; the limit still has to kill it.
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
    // std::exit ends only the child; the test process carries on to check the outcome.
    const ChildOutcome outcome = runInChild([](ChildPipe&) -> int { std::exit(5); }, 10s);
    EXPECT_EQ(outcome.describe(), "exit code 5");
}

TEST(ChildProcess, KillsAChildWhoseProgressStandsStillWhileWatched) {
    struct Case {
        const char* name;
        std::function<int(ChildPipe&)> work;
        ChildOutcome::End end;
        std::uint64_t progress;
    };
    const Case cases[] = {
        {"stops after 5 steps",
         [](ChildPipe& pipe) {
             // No progress arrives after step 5, so 300 ms later the child is killed as stalled,
             // with progress 5.
             for (std::uint64_t i = 1; i <= 5; ++i)
                 pipe.progress(i);
             for (;;)
                 ::pause();
             return 0;
         },
         ChildOutcome::End::stalled, 5},
        {"keeps going for longer than the limit",
         [](ChildPipe& pipe) {
             // 30 steps of 20 ms take about 600 ms, twice the stall limit, yet no gap reaches 300
             // ms, so the child exits normally.
             for (std::uint64_t i = 1; i <= 30; ++i) {
                 std::this_thread::sleep_for(20ms);
                 pipe.progress(i);
             }
             return 0;
         },
         ChildOutcome::End::exited, 30},
        {"ends the watch, then takes longer than the limit",
         [](ChildPipe& pipe) {
             pipe.progress(7);
             // After endWatch a 600 ms silence is allowed, and the last progress, 7, is still
             // reported.
             pipe.endWatch();
             std::this_thread::sleep_for(600ms);
             return 0;
         },
         ChildOutcome::End::exited, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto start = std::chrono::steady_clock::now();
        // The third argument is the stall limit, separate from the 10 s overall limit.
        const ChildOutcome outcome = runInChild(c.work, 10s, 300ms);
        EXPECT_EQ(outcome.end, c.end);
        EXPECT_EQ(outcome.progress, c.progress);
        if (c.end == ChildOutcome::End::stalled) {
            EXPECT_EQ(outcome.describe(), "no progress for 300 ms");
            // Far below the 10 s overall limit, so it was the stall watch that ended the child.
            EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
        } else {
            EXPECT_TRUE(outcome.succeeded());
        }
    }
}
