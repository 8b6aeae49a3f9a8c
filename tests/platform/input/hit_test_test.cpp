/*
 * Checks which object a touch at a stage point lands on, told by the target's name. Each test
 * builds a small tree of named boxes, probes points in it and often switches something between
 * probes. A box made without a rectangle draws nothing itself, so it is hit just through what it
 * contains.
 */
#include "platform/input/hit_test.h"

#include "platform/input/touch_fixture.h"

namespace varnelt::test {
namespace {

class HitTest : public TouchFixture {
protected:
    HitTest() { stage().setName("stage"); }
    static std::string at(double x, double y) { return touchTargetAt({x, y})->name(); }
};

TEST_F(HitTest, AShapeCountsForItsContainerButNotAgainstASiblingUnderIt) {
    box(stage(), "behind", {0, 0, 300, 300});
    const auto panel = box(stage(), "panel");
    box(*panel, "button", {0, 0, 100, 100});
    // The shape covers the button and is wholly transparent, yet it counts as part of the panel's
    // area without hiding the button.
    panel->addChild(std::make_shared<Shape>())->graphics().drawRect({0, 0, 200, 200}, SolidPaint{.alpha = 0});

    EXPECT_EQ(at(50, 50), "button");
    EXPECT_EQ(at(150, 150), "panel");
    EXPECT_EQ(at(250, 250), "behind");
    EXPECT_EQ(at(350, 350), "stage");
}

TEST_F(HitTest, EachSwitchMovesTheTarget) {
    const auto panel = box(stage(), "panel");
    box(*panel, "under", {0, 0, 50, 50});
    const auto over = box(*panel, "over", {0, 0, 100, 100});
    box(*over, "inner", {80, 80, 20, 20});

    over->setTouchEnabled(false);
    EXPECT_EQ(at(10, 10), "under");
    // Past the 50 units of "under", the switched-off box still counts as area of its container.
    EXPECT_EQ(at(60, 60), "panel");
    EXPECT_EQ(at(90, 90), "inner");
    panel->setTouchChildren(false);
    EXPECT_EQ(at(90, 90), "panel");
    stage().setTouchChildren(false);
    EXPECT_EQ(at(90, 90), "stage");
}

TEST_F(HitTest, HiddenAndFlattenedObjectsTakeNothingButTransparentOnesDo) {
    const auto item = box(stage(), "item", {0, 0, 100, 100});
    item->setAlpha(0);
    EXPECT_EQ(at(10, 10), "item");
    item->setScaleX(0);
    EXPECT_EQ(at(10, 10), "stage");
    item->setScaleX(1);
    item->setVisible(false);
    EXPECT_EQ(at(10, 10), "stage");
}

TEST_F(HitTest, ScrollRectanglesAndMasksClipTouches) {
    const auto list = box(stage(), "list");
    box(*list, "first", {0, 0, 100, 100});
    box(*list, "second", {0, 100, 100, 200});
    list->setPosition(0, 200);
    // Shows the content from y = 100 to 200 at the list's own place. Stage y 210 is 10 into the
    // list, so content y 110, in "second"; 310 would be content y 210, still in "second" but
    // clipped.
    list->setScrollRect(Rect{0, 100, 100, 100});
    EXPECT_EQ(at(50, 150), "stage");
    EXPECT_EQ(at(50, 210), "second");
    EXPECT_EQ(at(50, 310), "stage");

    // Box and mask overlap from x 450 to 500 and y 0 to 50, and touches count just there. The mask
    // itself takes none, as (550, 10) shows.
    box(stage(), "masked", {300, 0, 200, 200})->setMask(box(stage(), "mask", {450, 0, 200, 50}));
    EXPECT_EQ(at(470, 10), "masked");
    EXPECT_EQ(at(470, 100), "stage");
    EXPECT_EQ(at(550, 10), "stage");
}

TEST_F(HitTest, TouchesLandOnWhatIsDrawnUnderATurnedRoot) {
    const auto root = box(stage(), "root");
    root->setRotation(-90);
    // With the turn, a local (x, y) lands on the stage at (y, 1280 - x), so stage (40, 1130) is
    // local (150, 40), which is (50, 20) inside the button.
    root->setY(1280);
    const auto button = box(*root, "button", {100, 20, 200, 50});

    EXPECT_EQ(at(150, 40), "stage");
    EXPECT_EQ(at(40, 1130), "button");
    driver.tap({40, 1130});
    EXPECT_NEAR(button->pointer().x, 50, 1e-9);
    EXPECT_NEAR(button->pointer().y, 20, 1e-9);
}

}  // namespace
}  // namespace varnelt::test
