/*
 * Checks tweens on one sprite: when they start, how they ease, how they share its properties, and
 * how they end, whether by finishing, by being replaced or cancelled, or with their target.
 */
#include "platform/time/tween.h"

#include <gtest/gtest.h>

#include "support/test_runtime.h"

namespace varnelt::test {
namespace {

class TweenTest : public ::testing::Test {
protected:
    Callback<> countCompletion() {
        return run.pending([this] { ++completions; });
    }

    // Declared first and so destroyed last, after the sprite.
    TestRuntime run;
    std::shared_ptr<Sprite> box = std::make_shared<Sprite>();
    int completions = 0;
};

TEST_F(TweenTest, WaitsForTheNextFrameEasesOutAndEndsOnTheExactValue) {
    box->setX(0.3);
    // The box goes from 100.3 back to the 0.3 it has now. Half-way through the time three quarters
    // of the distance is done, which leaves 0.3 + 25 = 25.3.
    Tween::from(*box, 1s, {.x = 100.3}, {.onComplete = countCompletion()});
    EXPECT_EQ(box->x(), 0.3);
    run.nextFrame();
    EXPECT_EQ(box->x(), 100.3);
    run.advance(500ms);
    EXPECT_NEAR(box->x(), 25.3, 1e-6);
    run.settle();
    EXPECT_EQ(box->x(), 0.3);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ALaterTweenTakesOnlyItsOwnProperties) {
    Tween::to(*box, 1s, {.x = 100, .y = 100}, {.onComplete = countCompletion()});
    Tween::to(*box, 1s, {.alpha = 0}, {.onComplete = run.pending([] { FAIL() << "it was replaced"; })});
    // Takes x from the first tween, which still completes for its y, and alpha from the second,
    // which has nothing left and must not complete.
    Tween::to(*box, 0.1s, {.x = -5, .autoAlpha = 0.5});
    run.settle();
    EXPECT_EQ(box->position(), (Point{-5, 100}));
    EXPECT_EQ(box->alpha(), 0.5);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, CancellingCoversATweenThatStillWaits) {
    box->setVisible(false);
    Tween::to(*box, 0.2s, {.autoAlpha = 1}, {.onComplete = countCompletion()});
    Tween::to(*box, 0.2s, {.x = 9}, {.delay = 1s});
    Tween::cancel(*box);
    run.advance(2s);
    EXPECT_FALSE(box->visible());
    EXPECT_EQ(box->x(), 0);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, AYoyoComesBackAndAFadeHides) {
    // From the first frame it waits 0.5 s and climbs for 0.5 s, so it stands at 40 after 1 s; the
    // repeat then brings it back to 0.
    Tween::to(*box, 0.5s, {.y = 40}, {.delay = 0.5s, .repeat = 1, .yoyo = true});
    Tween::to(*box, 0.2s, {.autoAlpha = 0});
    run.nextFrame();
    run.advance(1s);
    EXPECT_NEAR(box->y(), 40, 1e-6);
    EXPECT_FALSE(box->visible());
    run.settle();
    EXPECT_EQ(box->y(), 0);
}

TEST_F(TweenTest, EndsWithItsTargetAndAnEndlessOneIsNotWaitedFor) {
    Tween::to(*box, 1s, {.rotation = 90}, {.repeat = Tween::FOREVER});
    run.settle();
    EXPECT_EQ(Tween::liveCount(), 1u);
    // The first step drops the test's only pointer to the sprite, which must end both tweens
    // without a completion.
    Tween::to(*box, 1s, {.x = 5}, {.onStep = run.pending([this] { box.reset(); }), .onComplete = countCompletion()});
    run.settle();
    EXPECT_EQ(Tween::liveCount(), 0u);
    EXPECT_EQ(completions, 0);
}

}  // namespace
}  // namespace varnelt::test
