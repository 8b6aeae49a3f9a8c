/*
 * Drives strokes through the touch router and checks which events listeners hear, in what order
 * and on which object. The fixture puts a button in an undrawn panel on the stage; most tests
 * record events as text in `heard`, and the last follows a drag by the button's position.
 */
#include "platform/input/touch_router.h"

#include "platform/input/touch_fixture.h"

namespace varnelt::test {
namespace {

using testing::ElementsAre;

class Touches : public TouchFixture {
protected:
    Touches() { stage().setName("stage"); }

    std::shared_ptr<Sprite> panel = box(stage(), "panel");
    std::shared_ptr<Sprite> button = box(*panel, "button", {0, 0, 400, 100});
};

TEST_F(Touches, BubbleToTheStageUnlessStopped) {
    record(*button, {PRESS, RELEASE, CLICK});
    record(stage(), {PRESS, MOVE, RELEASE, CLICK});
    panel->addEventListener(CLICK, run.pending([](const TouchEvent& event) { event.stopPropagation(); }));
    driver.tap(*button);
    EXPECT_THAT(heard, ElementsAre("press@button", "press@stage", "release@button", "release@stage", "click@button"));
}

TEST_F(Touches, ThereIsNoClickWhenTheStrokeEndsElsewhereOrIsTakenAway) {
    record(stage(), {RELEASE, CLICK});
    // The order matters: the last interruption leaves the panel's children switched off, so a
    // round after it could no longer press the button.
    const std::function<void()> interruptions[] = {
        [&] {
            driver.move({-20, 50});
        },
        [] { touchRouter().cancel(); },
        [&] { panel->setTouchChildren(false); },
    };
    for (const auto& interrupt : interruptions) {
        heard.clear();
        driver.press({50, 50});
        interrupt();
        driver.release();
        EXPECT_THAT(heard, ElementsAre("release@stage"));
    }
}

TEST_F(Touches, ADoubleClickIsSoonNearAndUsesUpBothClicks) {
    record(*button, {DOUBLE_CLICK});
    driver.tap({50, 50});
    // Soon enough but 300 away, so no double click. The tap after the wait is near but late, the
    // next one completes a pair, and the last finds both clicks used up.
    driver.tap({350, 50});
    driver.wait(TouchRouter::DOUBLE_CLICK_TIME);
    driver.tap({350, 50});
    EXPECT_TRUE(heard.empty());
    driver.tap({355, 55});
    driver.tap({355, 55});
    EXPECT_EQ(heard.size(), 1);
}

TEST_F(Touches, OnlyTheFirstFingerRaisesEvents) {
    record(stage(), {PRESS, MOVE, RELEASE});
    touchRouter().press({7, {10, 10}});
    touchRouter().press({8, {300, 10}});
    touchRouter().release({7, {10, 10}});
    touchRouter().release({8, {320, 10}});
    EXPECT_THAT(heard, ElementsAre("press@stage", "release@stage"));
    EXPECT_EQ(stage().pointerPosition(), (Point{10, 10}));
}

TEST_F(Touches, AListenerMayDropItsWholeBranch) {
    record(stage(), {PRESS, RELEASE, CLICK});
    const std::weak_ptr gone = button;
    button->addEventListener(PRESS, run.pending([&] {
        // The listener drops the last references that the test holds while the press is still
        // being delivered. The stage hears the press all the same, and nothing may keep the button
        // alive after the stroke.
        std::exchange(panel, nullptr)->removeFromParent();
        button.reset();
    }));
    driver.tap({50, 50});
    EXPECT_THAT(heard, ElementsAre("press@stage", "release@stage"));
    EXPECT_TRUE(gone.expired());
}

TEST_F(Touches, ADragKeepsItsOffsetAndItsLimitsInAScaledParent) {
    panel->setScale(2);
    driver.press({100, 100});
    startDrag(*button, Rect{0, 0, 80, 0});
    // Names an object that isn't being dragged, so the button's drag goes on.
    stopDrag(*panel);
    driver.move({160, 300});
    // The finger travels 60 on the stage, which is 30 in a parent scaled by 2; the limit's zero
    // height holds y at 0.
    EXPECT_EQ(button->position(), (Point{30, 0}));
    driver.move({700, 100});
    EXPECT_EQ(button->position(), (Point{80, 0}));
    stopDrag(*button);
    driver.move({100, 100});
    EXPECT_EQ(button->x(), 80);
}

}  // namespace
}  // namespace varnelt::test
