/*
 * Plays finger gestures on a test stage and checks where the crop frame and the decorated sprites
 * end up and which events were sent; the dashed border is checked by its pixels instead. The
 * fixtures put their object away from the stage's origin or under a scaled and turned parent, so
 * mixing up local and stage coordinates changes the result. Points given in an object's own
 * coordinates become stage points before the driver moves anything, and later gestures in a test
 * start from the state the earlier ones left.
 */
#include <gtest/gtest.h>

#include "canvas/decorators/crop_rectangle.h"
#include "canvas/decorators/dashed_rectangle.h"
#include "canvas/decorators/drag_decorator.h"
#include "canvas/decorators/transform_gesture_decorator.h"
#include "context/drawing/draw.h"
#include "platform/core/arithmetic.h"
#include "support/driver.h"
#include "support/ui/test_shell.h"

namespace varnelt::canvas {
namespace {

::testing::AssertionResult near(Point actual, Point expected) {
    // The result object carries the actual position into the failure message, which a plain bool
    // would lose.
    if ((actual - expected).length() < 0.01) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "it is at " << actual.x << ", " << actual.y;
}

class CropRectangleTest : public ::testing::Test {
protected:
    void open(const Rect& frame, Size area) {
        crop = stage().addChild(CropRectangle::make(frame, area));
        crop->setPosition(100, 300);
    }
    void drag(Point from, Point to) { driver.drag(crop->localToGlobal(from), crop->localToGlobal(to)); }
    void expectFrame(const Rect& expected) {
        EXPECT_TRUE(near(crop->rectangle().topLeft(), expected.topLeft()));
        EXPECT_TRUE(near(crop->rectangle().bottomRight(), expected.bottomRight()));
    }

    // Members are built in this order and destroyed in reverse, so the shell outlives the driver
    // that refers to it and the crop.
    test::TestShell shell;
    test::Driver driver{shell};
    std::shared_ptr<CropRectangle> crop;
};

TEST_F(CropRectangleTest, AnEdgeChangesTheShapeThatCornersThenKeepAndTheFrameStaysInside) {
    open({0, 0, 300, 200}, {300, 200});
    drag({150, 100}, {250, 190});
    expectFrame({0, 0, 300, 200});
    // The right edge follows x only: the width drops to 200 and the 30 pixels of vertical travel
    // are ignored. The shape is now 1:1.
    drag({300, 100}, {200, 130});
    expectFrame({0, 0, 200, 200});
    drag({100, 100}, {500, 400});
    expectFrame({100, 0, 200, 200});
    // The corner keeps the 1:1 shape. Of the moves 10 and 50 the larger decides, so 200 by 200
    // becomes 150 by 150, with the bottom right still at 300, 200.
    drag({100, 0}, {110, 50});
    expectFrame({150, 50, 150, 150});
    // Pulled far past the left edge, the right edge stops at a width of 60 and does not turn the
    // frame inside out.
    drag({300, 125}, {-90, 125});
    expectFrame({150, 50, 60, 150});
}

TEST_F(CropRectangleTest, ACornerStopsWhereTheWidthThatFollowsMeetsTheSide) {
    open({40, 200, 200, 100}, {400, 400});
    // The bottom right stays at 240, 300 and the shape at 2:1. Only 240 of width fits to the left
    // of it, so the height stops at 120 and the top at 300 - 120 = 180.
    drag({40, 200}, {40, -50});
    expectFrame({0, 180, 240, 120});
}

TEST_F(CropRectangleTest, APhotoThinnerThanAHandleKeepsTheFrameInside) {
    open({0, 0, 400, 20}, {400, 20});
    drag({200, 20}, {200, 300});
    drag({400, 20}, {100, -200});
    const Rect frame = crop->rectangle();
    EXPECT_FALSE(frame.empty());
    EXPECT_EQ(frame.intersected({0, 0, 400, 20}), frame);
}

/// A box on a board that is zoomed and lies on its side, as the canvas does in landscape.
class TransformGestureDecoratorTest : public ::testing::Test {
protected:
    TransformGestureDecoratorTest() {
        // A board point x, y lands on the stage at 2y, 1200 - 2x, so the 600 by 360 board covers
        // 720 by 1200 stage pixels.
        board->setMatrix(Matrix{}.scale(2).rotate(toRadians(-90)).translate(0, 1200));
        box->setPosition(200, 100);
        box->setRotation(20);
        decorator->decorate(*box);
        decorator->setGestureTarget(*board);
        decorator->setHandleContainer(*board);
    }
    Point onStage(Point inBox) const { return box->localToGlobal(inBox); }

    test::TestShell shell;
    test::Driver driver{shell};
    std::shared_ptr<Sprite> board = stage().addChild(context::DrawSprite::drawRect({0, 0, 600, 360}));
    std::shared_ptr<Sprite> box = board->addChild(context::DrawSprite::drawRect({0, 0, 160, 100}));
    std::shared_ptr<TransformGestureDecorator> decorator = std::make_shared<TransformGestureDecorator>();
};

TEST_F(TransformGestureDecoratorTest, ADragAnywhereMovesItAndAPinchScalesAndTurnsAboutTheFingers) {
    const Point center = onStage({80, 50});
    // This starts at board point 25, 25, outside the box, and still moves it, because the board is
    // the gesture target.
    driver.drag(Point{50, 1150}, {90, 1080});
    const Point moved = center + Point{40, -70};
    EXPECT_TRUE(near(onStage({80, 50}), moved));

    driver.pinch(moved, 1.5, 30);
    EXPECT_TRUE(near(onStage({80, 50}), moved));
    EXPECT_NEAR(box->scaleX(), 1.5, 1e-6);
    EXPECT_NEAR(box->rotation(), 50, 1e-6);
}

TEST_F(TransformGestureDecoratorTest, ACornerFollowsTheFingerKeepsTheOppositeOneAndNeverMirrors) {
    const Point fixed = onStage({0, 100});
    const Point finger = onStage({200, -30});
    driver.drag(onStage({160, 0}), finger);
    EXPECT_TRUE(near(onStage({160, 0}), finger));
    EXPECT_TRUE(near(onStage({0, 100}), fixed));

    // The target lies beyond the fixed corner on both axes; each side stops at 4 instead of going
    // negative.
    driver.drag(finger, onStage({-20, 120}));
    EXPECT_TRUE(near({box->scaleX() * 160, box->scaleY() * 100}, {4, 4}));
    EXPECT_NEAR(box->rotation(), 20, 1e-6);
    driver.absent(test::Target::image("editor/scale-anchor"));
}

TEST_F(TransformGestureDecoratorTest, APinchGrowsItNoFurtherThanTheLimitAndTwistsOnlyWhenAllowed) {
    // Without a limit, 40 times the width of 160 would be at least 6400.
    driver.pinch(onStage({80, 50}), 40, 10);
    EXPECT_LT(box->width(), 4000);
    EXPECT_GT(box->width(), 3000);

    decorator->setHasRotation(false);
    const double turned = box->rotation();
    driver.pinch(onStage({80, 50}), 0.5, 30);
    EXPECT_NEAR(box->rotation(), turned, 1e-6);
    EXPECT_LT(box->width(), 2000);
}

TEST_F(TransformGestureDecoratorTest, ItMayBeDestroyedInTheMiddleOfAGesture) {
    // The exchange empties the member, and the temporary keeps the decorator alive until destroy()
    // returns. A second TRANSFORM would call through null, so none may follow.
    box->listen(*decorator, DecoratorEvent::TRANSFORM, [this] { std::exchange(decorator, nullptr)->destroy(); });
    driver.drag(onStage({80, 50}), {600, 200});
    EXPECT_EQ(board->numChildren(), 1);
}

TEST(DragDecorator, APressThatStaysStillOnlyEndsAndADragMovesWithinTheConstraints) {
    test::TestShell shell;
    test::Driver driver{shell};
    const auto frame = stage().addChild(context::DrawSprite::drawRect({0, 0, 100, 50}));
    frame->setPosition(20, 20);
    const auto drag = std::make_shared<DragDecorator>();
    drag->setConstraints({300, 200});
    drag->decorate(*frame);
    std::vector<std::pair<std::string_view, bool>> heard;
    for (const auto* type :
         {&DecoratorEvent::DECORATE_BEGIN, &DecoratorEvent::TRANSLATE, &DecoratorEvent::DECORATE_END}) {
        frame->listen(*drag, *type, [&heard, type](const Decoration& event) {
            // Repeats of the last type are dropped, so a drag of many steps counts as one
            // translate, with the redraw flag of its first event.
            if (heard.empty() || heard.back().first != type->name) heard.emplace_back(type->name, event.redraw);
        });
    }

    driver.tap(Point{60, 40});
    EXPECT_EQ(heard, (std::vector<std::pair<std::string_view, bool>>{{"DecorateEvent.End", false}}));
    heard.clear();
    driver.drag(Point{60, 40}, {600, 600});
    EXPECT_EQ(heard,
              (std::vector<std::pair<std::string_view, bool>>{
                  {"DecorateEvent.Begin", true}, {"DecorateEvent.Translate", false}, {"DecorateEvent.End", false}}));
    EXPECT_EQ(frame->position(), (Point{200, 150}));
}

TEST(DashedRectangle, EachEdgeStartsWithADashOutsideTheBox) {
    test::TestRuntime run;
    DashedRectangle border(2);
    border.setSize(100, 50);
    BitmapData picture = *BitmapData::transparent(110, 60);
    picture.draw(border, {.matrix = Matrix{}.translate(2, 2)});

    // The box starts at 2, 2 and the 2 pixel border lies wholly outside it, which makes 104 by 54.
    EXPECT_EQ(picture.visibleBounds(), (Rect{0, 0, 104, 54}));
    EXPECT_EQ(picture.pixel(14, 53), 0xFF171717);
    EXPECT_EQ(picture.pixel(15, 53), 0xFFE9E9E9);
    EXPECT_EQ(picture.pixel(103, 27), 0xFF171717);
    EXPECT_EQ(picture.pixel(1, 1), 0u);
}

}  // namespace
}  // namespace varnelt::canvas
