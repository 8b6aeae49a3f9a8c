#include "platform/host/bounded_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "support/test_runtime.h"

namespace varnelt::test {
namespace {

using std::chrono::steady_clock;

/// A shell that runs `script` under `limits`.
ProcessStart shell(const std::string& script, ProcessLimits limits) {
    return {.command = {"/bin/sh", "-c", script}, .environment = {{"PATH", "/usr/bin:/bin"}}, .limits = limits};
}

struct Ended {
    std::optional<Result<ProcessEnd>> end;
    Duration took{};
};

/// Starts it, and turns the loop as the driver does until it has ended.
Ended runToItsEnd(TestRuntime& run, const ProcessStart& start) {
    Ended ended;
    const auto begun = steady_clock::now();
    auto process = BoundedProcess::start(start, run.pending([&](Result<ProcessEnd> end) { ended.end = end; }));
    EXPECT_TRUE(process) << (process ? "" : process.error().message);
    if (!process) return ended;
    run.settle();
    ended.took = steady_clock::now() - begun;
    return ended;
}

TEST(BoundedProcess, EachLimitEndsItInTimeAndSaysWhich) {
    struct Case {
        const char* name;
        std::string script;
        ProcessLimits limits;
        ProcessEnd::Kind kind;
        Duration within;
    };
    const std::vector<Case> cases{
        {"by itself", "exit 7", {.wallClock = 10s}, ProcessEnd::Kind::Exited, 2s},
        {"hang", "exec sleep 30", {.wallClock = 1s}, ProcessEnd::Kind::WallClock, 1.5s},
        // On a busy machine a second of processor time may take several on the wall: held to the time it spent.
        {"processor",
         "while :; do :; done",
         {.processorTime = 1s, .wallClock = 20s},
         ProcessEnd::Kind::ProcessorLimit,
         15s},
        {"memory",
         "exec tail /dev/zero",
         {.residentBytes = std::int64_t(100) << 20, .wallClock = 20s},
         ProcessEnd::Kind::ResidentLimit,
         5s},
        // tail holds the line, which the address limit refuses before it is resident.
        {"address",
         "exec tail /dev/zero",
         {.residentBytes = std::int64_t(1) << 40, .addressBytes = std::int64_t(200) << 20, .wallClock = 20s},
         ProcessEnd::Kind::Exited,
         5s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestRuntime run;
        const Ended ended = runToItsEnd(run, shell(c.script, c.limits));
        ASSERT_TRUE(ended.end && *ended.end);
        const ProcessEnd& end = **ended.end;
        EXPECT_EQ(end.kind, c.kind) << end.describe();
        EXPECT_LT(ended.took, c.within) << end.describe();
        if (c.kind == ProcessEnd::Kind::ProcessorLimit) {
            EXPECT_LT(end.processorTime, 1500ms) << end.describe();
        }
        if (c.kind == ProcessEnd::Kind::ResidentLimit) {
            // The size is watched, not refused: a child that grows as fast as memory can be written passes the limit
            // by what it writes between two looks, more on a busy machine. One left unwatched would hold gigabytes.
            EXPECT_LT(end.peakResident, c.limits.residentBytes + (std::int64_t(400) << 20));
        }
        if (c.kind == ProcessEnd::Kind::Exited) {
            EXPECT_NE(end.status, 0);
        }
    }
}

TEST(BoundedProcess, TheLoopTurnsWhileItRunsAndCancellingEndsIt) {
    TestRuntime run;
    std::optional<Result<ProcessEnd>> heard;
    Scope waiting;
    auto process = BoundedProcess::start(shell("exec sleep 30", {.wallClock = 20s}),
                                         waiting.pending([&](Result<ProcessEnd> end) { heard = end; }));
    ASSERT_TRUE(process);
    const int pid = (*process)->pid();
    // Frames go on: each waits for one report at most.
    const auto begun = steady_clock::now();
    for (int frame = 0; frame < 10; ++frame) run.nextFrame();
    EXPECT_LT(steady_clock::now() - begun, 10 * (BoundedProcess::REPORT_PERIOD + 30ms));
    EXPECT_FALSE(heard);

    waiting.cancel();
    run.settle();
    EXPECT_FALSE(heard);
    const auto until = steady_clock::now() + 2s;
    while (steady_clock::now() < until && std::ifstream("/proc/" + std::to_string(pid) + "/stat")) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_FALSE(std::ifstream("/proc/" + std::to_string(pid) + "/stat")) << "process " << pid << " still there";
}

TEST(BoundedProcess, AProgramThatIsNotThereFailsAtOnce) {
    TestRuntime run;
    auto process = BoundedProcess::start({.command = {"/no/such/program"}}, run.pending([](Result<ProcessEnd>) {
        ADD_FAILURE() << "a process that never started ended";
    }));
    ASSERT_FALSE(process);
    EXPECT_EQ(process.error().code, ErrorCode::NotFound);
    run.settle();
}

}  // namespace
}  // namespace varnelt::test
