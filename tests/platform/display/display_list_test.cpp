/*
 * Checks the tree of display objects: who is whose child, when objects learn that they reached the
 * stage, and how positions, sizes and touches pass through scaled, turned, scrolled or hidden
 * ancestors. Most expected numbers follow from composing a child's transform with those above it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/arithmetic.h"
#include "support/test_runtime.h"

namespace varnelt::test {
namespace {

using ::testing::ElementsAre;

std::shared_ptr<Sprite> box(const Rect& rect, std::string name = {}) {
    auto sprite = std::make_shared<Sprite>();
    sprite->graphics().drawRect(rect, SolidPaint{});
    sprite->setName(std::move(name));
    return sprite;
}

// Adding a child again moves it to the end of the list, which is the top. An ancestor cannot
// become a child of its own descendant; that throws.
TEST(DisplayList, AddingTakesAChildFromItsParentOrRaisesIt) {
    const auto first = box({}), second = box({}), a = box({}), b = box({});
    first->addChild(a);
    first->addChild(b);
    first->addChild(a);
    EXPECT_THAT(first->displayChildren(), ElementsAre(b, a));
    second->addChild(b);
    EXPECT_THAT(first->displayChildren(), ElementsAre(a));
    EXPECT_EQ(b->parent(), second.get());
    EXPECT_THROW(a->addChild(first), std::invalid_argument);
}

TEST(DisplayList, ReachingTheStageTellsEachObjectOnceEvenWhileListenersRearrange) {
    TestRuntime run;
    std::vector<std::string> told;
    const auto watched = [&](std::string name) {
        auto sprite = box({}, name);
        stage().listen(*sprite, ADDED_TO_STAGE, [&told, name] { told.push_back(name); });
        return sprite;
    };
    const auto root = watched("root");
    const auto kept = root->addChild(watched("kept"));
    const auto dropped = root->addChild(watched("dropped"));
    kept->addChild(watched("grandchild"));
    // Runs while the stage is still telling the subtree. The late child is told as it is added,
    // before the older children, and the dropped one has left before its turn comes.
    root->listen(*root, ADDED_TO_STAGE, [&] {
        root->addChild(watched("late"));
        dropped->removeFromParent();
    });

    stage().addChild(root);
    // Kept is on the stage already, so this only raises it and tells it nothing new.
    root->addChild(kept);

    EXPECT_THAT(told, ElementsAre("root", "late", "kept", "grandchild"));
    EXPECT_FALSE(dropped->onStage());
}

TEST(DisplayList, SizeFollowsHiddenDescendantsAndWritingItScales) {
    const auto outer = box({0, 0, 100, 40});
    const auto inner = outer->addChild(std::make_shared<Sprite>())->addChild(box({0, 0, 10, 10}));
    inner->setVisible(false);
    EXPECT_EQ(outer->width(), 100);
    inner->setX(190);
    // The hidden box still counts: it reaches from 190 to 200.
    EXPECT_EQ(outer->width(), 200);

    outer->setScaleX(-1);
    outer->setWidth(50);
    // The unscaled width is 200, so 50 means a scale of 0.25; the mirroring keeps its minus sign.
    EXPECT_EQ(outer->scaleX(), -0.25);
    outer->setRotation(-90);
    EXPECT_EQ(outer->boundsInParent().size(), (Size{40, 50}));
    // After a quarter turn the width on screen runs along the object's own height of 40, so it is
    // the vertical scale that becomes 2, and the 50 stays.
    outer->setWidth(80);
    EXPECT_EQ(outer->boundsInParent().size(), (Size{80, 50}));
}

TEST(DisplayList, PointsPassThroughTurnedAndScrolledAncestors) {
    TestRuntime run;
    const auto turned = stage().addChild(std::make_shared<Sprite>());
    turned->setRotation(-90);
    turned->setY(720);
    const auto list = turned->addChild(box({0, 0, 100, 5000}));
    // The scroll rectangle starts at −30, so the point (10, 20) shows at (10, 50). The turn makes
    // that (50, −10), and the shift of 720 gives (50, 710). The bounds are those of the 100 × 200
    // window, not of the 5000 below it.
    list->setScrollRect(Rect{0, -30, 100, 200});

    EXPECT_EQ(list->localToGlobal({10, 20}), (Point{50, 710}));
    stage().setPointerPosition({50, 710});
    EXPECT_EQ(list->pointer(), (Point{10, 20}));
    EXPECT_EQ(list->boundsIn(stage()), (Rect{0, 620, 200, 100}));
}

// Mirroring and turning together can be split into scale and rotation in more than one way, so the
// test compares where a point lands instead of the parts.
TEST(DisplayList, AMatrixSurvivesBeingReadBackAsScaleAndRotation) {
    const auto sprite = box({0, 0, 10, 10});
    const Matrix mirrored = Matrix{}.scale(-2, 3).rotate(toRadians(30)).translate(5, 6);
    sprite->setMatrix(mirrored);
    sprite->setRotation(sprite->rotation());
    EXPECT_LT((sprite->matrix().map(Point{7, 9}) - mirrored.map(Point{7, 9})).length(), 1e-9);
}

// A fill with no opacity still takes touches. (5, 5) lies in the circle's square but about 64 from
// its centre. The stroke of 10 covers 195 to 205, so 197 hits while the unfilled middle does not.
// At height 10 the triangle ends at x = 420, short of 480.
TEST(Graphics, TouchesFollowTheOutlineOfEachFigure) {
    Shape shape;
    shape.graphics().drawCircle({50, 50}, 50, SolidPaint{.alpha = 0});
    shape.graphics().drawRect({200, 0, 100, 100}, {}, Stroke{10});
    shape.graphics().drawPolygon({{400, 0}, {500, 50}, {400, 100}}, SolidPaint{});
    const std::pair<Point, bool> cases[] = {{{50, 5}, true},    {{5, 5}, false},   {{197, 50}, true},
                                            {{250, 50}, false}, {{480, 50}, true}, {{480, 10}, false}};
    for (const auto& [point, inside] : cases) EXPECT_EQ(shape.contentContains(point), inside) << point.x;
}

TEST(Stage, TurnsOnTheNextFrameAndOnlyRepaintsForWhatShows) {
    TestRuntime run;
    int resizes = 0;
    stage().listen(stage(), Stage::RESIZE, [&] { ++resizes; });
    // The lock is only noted here; the size and the single resize event come with the next frame.
    stage().lockOrientation(Orientation::Landscape);
    EXPECT_EQ(stage().stageWidth(), 720);
    run.nextFrame();
    EXPECT_EQ(stage().stageWidth(), 1280);
    EXPECT_EQ(resizes, 1);

    const auto panel = stage().addChild(box({0, 0, 9, 9}));
    const auto spinner = panel->addChild(box({0, 0, 9, 9}));
    panel->setVisible(false);
    const auto before = stage().revision();
    spinner->setRotation(9);
    panel->setX(0);
    // Nothing changed inside a hidden panel can show, so the revision that asks for a repaint
    // stays put until the panel appears.
    EXPECT_EQ(stage().revision(), before);
    panel->setVisible(true);
    EXPECT_NE(stage().revision(), before);
}

}  // namespace
}  // namespace varnelt::test
