/*
 * Checks how inSlices() spreads a repeated step over frames and calls back after the last one. Two
 * tests use steps that really sleep and count real work time, so that a slice can be spent; the
 * third lets no time pass, so that it never is.
 */
#include "platform/time/slices.h"

#include <gtest/gtest.h>

#include <thread>

#include "support/test_runtime.h"

namespace varnelt::test {
namespace {

/// Steps of 20 ms of real work each, and the frame on which each ran.
struct SlowSteps {
    int count = 0;
    int done = 0;
    std::vector<int> frames;
    // Set by the test before it runs a frame; the steps only read it.
    int frame = 0;

    // True asks for another step: with a count of 6, the sixth call finds 6 < 6 false and ends the
    // work. The function points to this object, which must outlive it.
    std::function<bool()> step() {
        return [this] {
            std::this_thread::sleep_for(20ms);
            frames.push_back(frame);
            return int(frames.size()) < count;
        };
    }
};

TEST(Slices, EachFrameRunsStepsUntilItsSliceIsSpentAndTheLastIsFollowedByDone) {
    TestRuntime run({.realWorkTime = true});
    SlowSteps steps{.count = 6};
    inSlices(steps.step(), run.pending([&] { ++steps.done; }), 30ms);
    EXPECT_TRUE(steps.frames.empty()) << "it began before the next frame";
    // The limit of 20 ends the loop should `done` never come.
    for (steps.frame = 1; steps.done == 0 && steps.frame < 20; ++steps.frame) run.nextFrame();

    ASSERT_EQ(steps.frames.size(), 6u);
    EXPECT_EQ(steps.done, 1);
    // A step of 20 ms leaves room for a second in a slice of 30 ms, but not for a third.
    for (int frame = 1; frame <= steps.frames.back(); ++frame) {
        const auto ran = std::count(steps.frames.begin(), steps.frames.end(), frame);
        EXPECT_GE(ran, 1) << "frame " << frame;
        EXPECT_LE(ran, 2) << "frame " << frame;
    }
}

TEST(Slices, OnceDoneIsCancelledNoStepRuns) {
    TestRuntime run({.realWorkTime = true});
    SlowSteps steps{.count = 6};
    Scope caller;
    inSlices(steps.step(), caller.pending([&] { ++steps.done; }), 30ms);
    run.nextFrame();
    const std::size_t before = steps.frames.size();
    // Had all six steps run already, cancelling would prove nothing.
    ASSERT_LT(before, 6u);
    caller.cancel();
    run.settle();
    EXPECT_EQ(steps.frames.size(), before);
    EXPECT_EQ(steps.done, 0);
}

TEST(Slices, WithoutTimePassingEveryStepRunsOnTheNextFrame) {
    TestRuntime run;
    int steps = 0, done = 0;
    inSlices([&] { return ++steps < 1000; }, run.pending([&] { ++done; }));
    run.nextFrame();
    EXPECT_EQ(steps, 1000);
    EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace varnelt::test
