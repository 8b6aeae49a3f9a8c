#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>

#include "platform/time/timer.h"
#include "support/test_runtime.h"

namespace varnelt::test {
namespace {

using ::testing::ElementsAre;

TEST(EventLoop, ResultsArriveInTheOrderAskedWhicheverFinishesFirst) {
    TestRuntime run;
    std::atomic<bool> secondRan = false;
    std::vector<int> results;
    const auto record = [&] { return run.pending([&](int value) { results.push_back(value); }); };

    loop().work<int>(
        Work::Compute, [&] { return secondRan.wait(false), 1; }, record());
    loop().work<int>(
        Work::Compute, [&] { return secondRan = true, secondRan.notify_all(), 2; }, record());
    loop().post<int>(record(), 3);
    EXPECT_TRUE(results.empty());
    loop().finishWork();

    EXPECT_THAT(results, ElementsAre(1, 2, 3));
}

TEST(EventLoop, AWriteIsMadeEvenWhenCancelledAndTheAppEnds) {
    std::atomic<int> writes = 0;
    {
        TestRuntime run;
        Scope scope;
        for (int i = 0; i < 50; ++i)
            loop().work<int>(
                Work::Write, [&] { return ++writes; }, scope.pending([] {}));
    }
    EXPECT_EQ(writes, 50);
}

TEST(EventLoop, AnExceptionStopsAtTheLoopAndLaterWorkStillRuns) {
    TestRuntime run;
    std::vector<std::string> seen;
    loop().setFaultHandler([&](std::string_view what) { seen.emplace_back(what); });

    loop().post(run.pending([] { throw std::runtime_error("in a callback"); }));
    loop().work<int>(
        Work::Read, []() -> int { throw std::runtime_error("in a job"); }, run.pending([] {}));
    loop().post(run.pending([&] { seen.push_back("next"); }));
    run.settle();

    EXPECT_THAT(seen, ElementsAre("in a callback", "in a job", "next"));
}

TEST(EventLoop, AChainOfPostsLeavesRoomForFrames) {
    TestRuntime run;
    int turns = 0;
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
        EXPECT_EQ(runtime().instanceOf<Counter>().value, 1);
    }
}

}  // namespace
}  // namespace varnelt::test
