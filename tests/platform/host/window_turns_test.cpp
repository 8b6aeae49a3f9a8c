#include "platform/host/window_turns.h"

#include <gtest/gtest.h>

namespace varnelt {

void PrintTo(const Rect& rect, std::ostream* out) {
    *out << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height;
}

namespace {

constexpr Size PORTRAIT{540, 960};
constexpr Size LANDSCAPE{960, 540};
constexpr Rect SCREEN{0, 0, 1366, 768};

struct TurnCase {
    const char* what;
    Rect window;
    FrameMargins frame;
    Rect turned;
};

TEST(WindowTurns, KeepTheCentreAndTheScaleAndStayOnTheScreen) {
    const TurnCase cases[] = {
        // 540 × 960 at 0.5: its centre (585, 340) stays, to the half pixel of an odd size.
        {"room on every side", {450, 100, 270, 480}, {}, {345, 205, 480, 270}},
        {"a frame counts", {450, 130, 270, 480}, {4, 30, 4, 4}, {345, 235, 480, 270}},
        // The turned sizes are whole steps of 16 × 9: 705.8 × 397 takes 44 of them.
        {"at the left edge", {0, 0, 397, 706}, {}, {0, 155, 704, 396}},
        {"past the bottom right", {1000, 300, 300, 533}, {}, {838, 418, 528, 297}},
        // 800 × 1422 turned is larger than the screen: the largest that fits, at the top left.
        {"too large to turn at that scale", {0, 0, 800, 1422}, {}, {0, 3, 1360, 765}},
        // A window of another shape than the stage's shows it between bars; the turn keeps the stage's scale.
        {"between bars", {400, 100, 600, 480}, {}, {460, 205, 480, 270}},
    };
    for (const TurnCase& example : cases) {
        WindowTurns turns;
        EXPECT_EQ(turns.turn(example.window, example.frame, SCREEN, PORTRAIT, LANDSCAPE), example.turned)
            << example.what;
    }
}

TEST(WindowTurns, SizesOfTheStagesShapeAreWholeStepsOfIt) {
    EXPECT_EQ(wholeStepsOf(PORTRAIT, {397, 706}), (Size{396, 704}));
    EXPECT_EQ(wholeStepsOf(LANDSCAPE, {960, 540}), LANDSCAPE);
    EXPECT_EQ(wholeStepsOf({1200, 1920}, {700, 2000}), (Size{700, 1120}));
    // Steps as coarse as the stage itself: the scaled size, rounded.
    EXPECT_EQ(wholeStepsOf({541, 960}, {300, 1000}), (Size{300, 532}));
}

TEST(WindowTurns, TurnBackToTheVeryGeometryUnlessTheWindowWasChangedInBetween) {
    WindowTurns turns;
    const Rect portrait{0, 0, 397, 706};
    const Rect landscape = turns.turn(portrait, {}, SCREEN, PORTRAIT, LANDSCAPE);
    EXPECT_EQ(turns.turn(landscape, {}, SCREEN, LANDSCAPE, PORTRAIT), portrait);
    EXPECT_EQ(turns.turn(portrait, {}, SCREEN, PORTRAIT, LANDSCAPE), landscape);

    // Moved and resized by hand while turned: the turn back starts from there.
    const Rect moved{500, 200, 480, 270};
    EXPECT_EQ(turns.turn(moved, {}, SCREEN, LANDSCAPE, PORTRAIT), (Rect{605, 95, 270, 480}));
}

}  // namespace
}  // namespace varnelt
