/*
 * Checks how strokes of one or two fingers and turns of the wheel become began, changed and ended
 * events of a TransformGesture. The fixture's listeners write the beginning and end to `heard` and
 * fold each change into `total`, so tests compare a whole stroke with what the fingers did. The
 * gesture is bound to the canvas, and the layer inside it serves as a nested target.
 */
#include "platform/input/transform_gesture.h"

#include "platform/core/arithmetic.h"
#include "platform/input/touch.h"
#include "platform/input/touch_fixture.h"
#include "platform/input/touch_router.h"

namespace varnelt::test {
namespace {

using testing::ElementsAre;

class Gestures : public TouchFixture {
protected:
    Gestures() {
        gesture->addEventListener(TransformGesture::BEGAN, run.pending([this] {
            heard.push_back("began");
            grabbedAt = stage().pointerPosition();
        }));
        gesture->addEventListener(TransformGesture::CHANGED, run.pending([this](const TransformStep& step) {
            // Pans and rotations add up while scales multiply; the centre is that of the latest
            // step.
            total = {total.pan + step.pan, total.scale * step.scale, total.rotation + step.rotation, step.center};
        }));
        gesture->addEventListener(TransformGesture::ENDED, run.pending([this] { heard.push_back("ended"); }));
    }

    std::shared_ptr<Sprite> canvas = box(stage(), "canvas", {0, 0, 700, 700});
    std::shared_ptr<Sprite> layer = box(*canvas, "layer", {100, 100, 400, 400});
    std::shared_ptr<TransformGesture> gesture = std::make_shared<TransformGesture>(*canvas);
    TransformStep total;
    Point grabbedAt;
};

TEST_F(Gestures, AShakyTapAndAStrokeFromOutsideYieldNothing) {
    // This one moves 5 units in all, too few to begin a gesture; the next starts at y = 900, below
    // the canvas.
    driver.drag({200, 200}, {204, 203});
    driver.drag({200, 900}, {200, 200});
    EXPECT_TRUE(heard.empty());
}

TEST_F(Gestures, OneFingerPansByAllItsTravelAndStillClicks) {
    record(*layer, {PRESS, RELEASE, CLICK});
    driver.drag({200, 200}, {300, 150});
    EXPECT_THAT(heard, ElementsAre("press@layer", "began", "ended", "release@layer", "click@layer"));
    // The pointer still reads as the place of the press when the gesture begins, though the finger
    // has moved by then.
    EXPECT_EQ(grabbedAt, (Point{200, 200}));
    EXPECT_NEAR((total.pan - Point{100, -50}).length(), 0, 1e-9);
    EXPECT_EQ(total.scale, 1);
    EXPECT_EQ(total.rotation, 0);
}

TEST_F(Gestures, TwoFingersPinchAndTwistPastAHalfTurn) {
    driver.pinch({300, 300}, 2.5, 270);
    EXPECT_THAT(heard, ElementsAre("began", "ended"));
    EXPECT_NEAR(total.scale, 2.5, 1e-9);
    // Adding up the steps keeps 270 degrees apart from -90, which the final positions alone could
    // not tell.
    EXPECT_NEAR(toDegrees(total.rotation), 270, 1e-9);
    EXPECT_NEAR(total.pan.length(), 0, 1e-9);
    EXPECT_NEAR((total.center - Point{300, 300}).length(), 0, 1e-9);
}

TEST_F(Gestures, AFingerThatJoinsOrLeavesCausesNoJump) {
    touchRouter().press({1, {100, 100}});
    touchRouter().move({{1, {150, 100}}});
    touchRouter().press({2, {600, 600}});
    touchRouter().move({{1, {160, 100}}, {2, {610, 600}}});
    touchRouter().release({1, {160, 100}});
    touchRouter().release({2, {620, 600}});
    EXPECT_THAT(heard, ElementsAre("began", "ended"));
    // Finger 1 alone gives 50, both moving together give 10, and finger 2 gives 10 more through
    // the place of its release. The centre's leap when a finger joins or leaves adds nothing.
    EXPECT_EQ(total.pan, (Point{70, 0}));
}

TEST_F(Gestures, SwitchingOffRetargetingOrReleasingDropsTheRestOfTheStroke) {
    // The last entry destroys the gesture from within its own CHANGED event, so it has to stay
    // last.
    const std::function<void()> drops[] = {
        [&] {
            gesture->setEnabled(false);
            gesture->setEnabled(true);
        },
        [&] { gesture->setTarget(*layer); },
        [&] { gesture->addEventListener(TransformGesture::CHANGED, run.pending([&] { gesture.reset(); })); },
    };
    for (const auto& drop : drops) {
        heard.clear();
        total = {};
        driver.press({200, 200});
        driver.move({250, 200});
        drop();
        driver.move({250, 250});
        driver.move({400, 250});
        driver.release();
        EXPECT_THAT(heard, ElementsAre("began"));
        // Only x is compared, since the destroying listener still lets one step through, the
        // vertical one to (250, 250). The later move to x = 400 would add 150 if the stroke were
        // still followed.
        EXPECT_EQ(total.pan.x, 50);
    }
}

TEST_F(Gestures, TheInnermostEnabledGestureTakesTheStroke) {
    TransformGesture inner(*layer);
    driver.drag({200, 200}, {300, 200});
    EXPECT_TRUE(heard.empty());
    inner.setEnabled(false);
    driver.drag({200, 200}, {300, 200});
    EXPECT_THAT(heard, ElementsAre("began", "ended"));
}

TEST_F(Gestures, TheWheelsNotchesAreOneGestureThatTouchesNothing) {
    record(*layer, {PRESS});
    for (int notch = 0; notch < 3; ++notch) {
        touchRouter().turnWheel({200, 200}, {}, 2, 0);
        // Each wait stops 50ms short of the pause that ends a wheel gesture, so the three notches
        // join into one, with a scale of 2 * 2 * 2 = 8.
        driver.wait(TouchRouter::WHEEL_PAUSE - 50ms);
    }
    EXPECT_THAT(heard, ElementsAre("began"));
    EXPECT_EQ(total.scale, 8);
    driver.wait(50ms + FRAME_PERIOD);
    EXPECT_THAT(heard, ElementsAre("began", "ended"));

    heard.clear();
    touchRouter().turnWheel({200, 200}, {}, 1, 0.1);
    // A press ends a wheel gesture at once, before the press itself is heard.
    driver.press({200, 200});
    EXPECT_THAT(heard, ElementsAre("began", "ended", "press@layer"));
}

// What scrolls takes the wheel from the gestures behind it; what lets it pass, or lies beside it, leaves it to them.
TEST_F(Gestures, TheWheelScrollsWhatTakesItAndPinchesWhereNothingDoes) {
    // On the stage the list spans 200 to 300 both ways, so (250, 250) is on it and (450, 450) is
    // on the layer beside it.
    const auto list = box(*layer, "list", {100, 100, 100, 100});
    std::vector<std::string> wheels;
    bool takes = true;
    list->addEventListener(WHEEL, run.pending([&](const WheelEvent& wheel) {
        wheels.push_back(wheel.target->name() + " " + std::to_string(int(wheel.drag.y)));
        if (takes) wheel.take();
    }));
    touchRouter().turnWheel({250, 250}, {0, -60}, 1.1, 0);
    EXPECT_THAT(wheels, ElementsAre("list -60"));
    driver.wait(TouchRouter::WHEEL_PAUSE + FRAME_PERIOD);
    EXPECT_TRUE(heard.empty());

    takes = false;
    touchRouter().turnWheel({250, 250}, {0, -60}, 1.1, 0);
    touchRouter().turnWheel({450, 450}, {0, -60}, 1.1, 0);
    EXPECT_EQ(wheels.size(), 2u);
    driver.wait(TouchRouter::WHEEL_PAUSE + FRAME_PERIOD);
    EXPECT_THAT(heard, ElementsAre("began", "ended"));
    // The passed-on turn and the one beside the list fall within one pause, so they make a single
    // gesture of 1.1 * 1.1 = 1.21.
    EXPECT_NEAR(total.scale, 1.21, 1e-9);
}

}  // namespace
}  // namespace varnelt::test
