/*
 * Checks the rule for tweens started through STween: one still waiting for its first frame gives
 * way to a newer one, while one already running is kept.
 */
#include "context/drawing/stween.h"

#include <gtest/gtest.h>

#include "platform/display/sprite.h"
#include "support/test_runtime.h"

namespace varnelt::context {
namespace {

class STweenTest : public ::testing::Test {
protected:
    test::TestRuntime run;
    std::shared_ptr<Sprite> box = std::make_shared<Sprite>();
    int completions = 0;
};

TEST_F(STweenTest, OfTwoStartedBeforeTheNextFrameOnlyTheSecondPlaysWhateverItMoves) {
    // The move in x is dropped although its successor touches only alpha, so x is still 0 at the
    // end.
    STween::go(*box, 1s, {.x = 100}, {.onComplete = run.pending([] { FAIL() << "it was replaced"; })});
    STween::goFrom(*box, 1s, {.alpha = 0}, {.onComplete = run.pending([this] { ++completions; })});
    run.nextFrame();
    EXPECT_EQ(box->alpha(), 0);
    run.settle();
    EXPECT_EQ(box->x(), 0);
    EXPECT_EQ(box->alpha(), 1);
    EXPECT_EQ(completions, 1);
}

TEST_F(STweenTest, OnceUnderWayATweenIsNotReplacedAndOtherTweensAreLeftAlone) {
    Tween::to(*box, 1s, {.y = 40});
    STween::go(*box, 1s, {.x = 100}, {.ease = Ease::Linear});
    // Nothing moves before the next frame.
    EXPECT_EQ(box->x(), 0);
    run.nextFrame();
    run.advance(500ms);
    // Linear easing makes half of the second exactly half of the 100.
    EXPECT_NEAR(box->x(), 50, 1e-6);
    STween::go(*box, 1s, {.alpha = 0});
    run.settle();
    EXPECT_EQ(box->position(), (Point{100, 40}));
    EXPECT_EQ(box->alpha(), 0);
}

}  // namespace
}  // namespace varnelt::context
