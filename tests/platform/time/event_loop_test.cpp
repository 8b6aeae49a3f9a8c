/*
 * Runs the event loop, its timers and the runtime's class-wide state under a TestRuntime. The
 * tests hand the loop jobs, posts and callbacks, mostly made by pending(), let it run with
 * settle(), finishWork(), runReady() or advance(), and then compare what the callbacks recorded.
 * The order of the recorded entries is often the point of a test, so several kinds of event go
 * into one list.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <new>
#include <optional>

#include "platform/display/stage.h"
#include "platform/time/timer.h"
#include "support/test_runtime.h"

namespace varnelt::test {
namespace {

using ::testing::ElementsAre;

constexpr Event<> PING{"ping"};

/// The bytes of address space that the process has mapped.
rlim_t addressSpaceInUse() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // The label is seven characters long; stoull skips the blanks after it and stops at the
        // unit. The kernel gives the number in kB, hence the 1024: "VmSize:   2000 kB" becomes
        // 2048000.
        if (line.starts_with("VmSize:")) return rlim_t(std::stoull(line.substr(7))) * 1024;
    }
    return 0;
}

TEST(EventLoop, ResultsArriveInTheOrderAskedWhicheverFinishesFirst) {
    TestRuntime run;
    std::atomic<bool> secondRan = false;
    std::vector<int> results;
    const auto record = [&] { return run.pending([&](const Result<int>& value) { results.push_back(*value); }); };

    // This job cannot end before the second has set the flag, so the two need a thread each and
    // finish in the reverse of the order asked.
    loop().work<Result<int>>(
        Work::Compute, [&] { return secondRan.wait(false), 1; }, record());
    loop().work<Result<int>>(
        Work::Compute, [&] { return secondRan = true, secondRan.notify_all(), 2; }, record());
    // Needs no work, so its 3 is there first, yet it must wait behind both jobs.
    loop().post<Result<int>>(record(), 3);
    // Asking never calls back on the spot, not even for the posted value.
    EXPECT_TRUE(results.empty());
    loop().finishWork();

    EXPECT_THAT(results, ElementsAre(1, 2, 3));
}

// The scope is declared after the runtime, so it ends first and cancels the callbacks while jobs
// may still be queued. The counter lives outside the block because the jobs refer to it until the
// runtime is gone.
TEST(EventLoop, AWriteIsMadeEvenWhenCancelledAndTheAppEnds) {
    std::atomic<int> writes = 0;
    {
        TestRuntime run;
        Scope scope;
        for (int i = 0; i < 50; ++i)
            loop().work<Result<int>>(
                Work::Write, [&] { return ++writes; }, scope.pending([] {}));
    }
    EXPECT_EQ(writes, 50);
}

TEST(EventLoop, AnExceptionInACallbackStopsAtTheLoopAndLaterWorkStillRuns) {
    TestRuntime run;
    std::vector<std::string> seen;
    loop().setFaultHandler([&](std::string_view what) { seen.emplace_back(what); });

    // The handler and the second callback write to the same list, so its order shows that the loop
    // went on after the throw.
    loop().post(run.pending([] { throw std::runtime_error("in a callback"); }));
    loop().post(run.pending([&] { seen.push_back("next"); }));
    run.settle();

    EXPECT_THAT(seen, ElementsAre("in a callback", "next"));
}

TEST(EventLoop, AJobThatThrowsIsAnsweredWithAFailureInItsTurnAndNothingReachesTheLoop) {
    TestRuntime run;
    std::vector<std::string> seen;
    // Turns an answer into text: the number on success, the error's code and message on failure.
    const auto record = [&] {
        return run.pending([&](const Result<int>& result) {
            seen.push_back(result ? std::to_string(*result)
                                  : std::to_string(int(result.error().code)) + " " + result.error().message);
        });
    };
    for (const Work kind : {Work::Read, Work::Write, Work::Compute}) {
        loop().work<Result<int>>(
            kind, []() -> Result<int> { throw std::bad_alloc(); }, record());
        loop().work<Result<int>>(
            kind, []() -> Result<int> { throw std::runtime_error("a broken file"); }, record());
        loop().work<Result<int>>(
            kind, [] { return 7; }, record());
    }
    run.settle();

    const std::string ranOut = std::to_string(int(ErrorCode::TooLarge)) + " memory is short: it ran out on a worker";
    const std::string broken = std::to_string(int(ErrorCode::Invalid)) + " the work failed: a broken file";
    EXPECT_THAT(seen, ElementsAre(ranOut, broken, "7", ranOut, broken, "7", ranOut, broken, "7"));
}

TEST(EventLoop, AJobThatNoThreadCanBeStartedForIsAnsweredWithAFailure) {
    // Under an address limit that leaves no room for a thread's stack, the pool has no thread to run the job on. In
    // a fresh process, since the stacks of threads that ended before are kept for new ones.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The body runs in a child process, so the lowered limit does not touch the other tests. The
    // child reports through its exit code, and std::_Exit leaves without running destructors under
    // that limit.
    EXPECT_EXIT(
        {
            TestRuntime run;
            std::optional<Result<int>> answer;
            rlimit limit{};
            ::getrlimit(RLIMIT_AS, &limit);
            limit.rlim_cur = addressSpaceInUse() + (1 << 20);
            ::setrlimit(RLIMIT_AS, &limit);
            loop().work<Result<int>>(
                Work::Compute, [] { return 1; }, run.pending([&](Result<int> result) { answer = std::move(result); }));
            loop().finishWork();
            const bool failed = answer && !*answer && answer->error().code == ErrorCode::TooLarge &&
                                answer->error().message.starts_with("memory is short");
            std::_Exit(failed ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(EventLoop, MemoryThatRunsOutInAScopesWorkIsAnsweredByTheScopeAndNotByTheLoop) {
    TestRuntime run;
    std::vector<std::string> seen;
    loop().setFaultHandler([&](std::string_view what) { seen.emplace_back(what); });
    Object owner;
    Scope part(owner.scope());
    // Set after `part` was made from this scope, and still expected to answer for it.
    owner.scope().whenMemoryRunsOut([&] { seen.emplace_back("answered"); });
    const auto runOut = [] { throw std::bad_alloc(); };

    // Posted, on a frame, delivered from a worker, and a listener: the scope's own and those of a scope made from it.
    loop().post(owner.pending(runOut));
    loop().nextFrame(part.pending(runOut));
    loop().work<Result<int>>(
        Work::Compute, [] { return 1; }, part.pending([](const Result<int>&) { throw std::bad_alloc(); }));
    owner.listen(stage(), PING, runOut);
    run.settle();
    // The listener waits for this event, so settling brought three of the four answers and this
    // brings the last.
    stage().dispatch(PING);
    EXPECT_THAT(seen, ElementsAre("answered", "answered", "answered", "answered"));

    // Nothing else is taken for it, and a scope without an answer lets it go on.
    seen.clear();
    Scope other;
    loop().post(owner.pending([] { throw std::runtime_error("not memory"); }));
    // This scope has no answer of its own, so the exception reaches the fault handler, which
    // records its what().
    loop().post(other.pending(runOut));
    run.settle();
    EXPECT_THAT(seen, ElementsAre("not memory", "std::bad_alloc"));
}

TEST(EventLoop, AChainOfPostsLeavesRoomForFrames) {
    TestRuntime run;
    int turns = 0;
    // Each turn posts the next, so a loop that ran until its queue was empty would never return.
    // One runReady() may take only the turn that was already waiting.
    std::function<void()> again = [&] { ++turns, loop().post(run.pending(again)); };
    loop().post(run.pending(again));
    loop().runReady();
    EXPECT_EQ(turns, 1);
}

TEST(Timer, CountsRunsOutAndStartsAgain) {
    TestRuntime run;
    Timer timer(100ms, 3);
    std::vector<double> times;
    const auto record = [&] { times.push_back(loop().now().count()); };

    // Ticks fall at 100 and 200, and the clock stops at 250. After the reset it moves to 500
    // without a tick; the new start then ticks at 600, 700 and 800 and ends there, as the count is
    // 3.
    timer.start(run.pending(record));
    run.advance(250ms);
    EXPECT_EQ(timer.currentCount(), 2);
    timer.reset();
    run.advance(250ms);
    timer.start(run.pending(record));
    run.advance(1s);

    EXPECT_THAT(times, ElementsAre(100, 200, 600, 700, 800));
    EXPECT_FALSE(timer.running());
}

TEST(Timer, MayBeDestroyedByItsOwnTick) {
    TestRuntime run;
    auto timer = std::make_unique<Timer>(10ms);
    int ticks = 0;
    // `ticks` is reached through the callback's captures after the timer is gone, so the callback
    // must outlive the timer that called it.
    timer->start(run.pending([&] { timer.reset(), ++ticks; }));
    run.advance(100ms);
    EXPECT_EQ(ticks, 1);
}

TEST(Runtime, ClassWideStateDoesNotSurviveARestart) {
    struct Counter {
        int value = 0;
    };
    for (int start = 0; start < 2; ++start) {
        TestRuntime run;
        ++runtime().instanceOf<Counter>().value;
        // Both calls in one run must give the same counter, and the second run a new one: a
        // counter that survived would read 2.
        EXPECT_EQ(runtime().instanceOf<Counter>().value, 1);
    }
}

}  // namespace
}  // namespace varnelt::test
