/*
 * Checks how `SwipePager` settles after drags, taps and wheel notches, through its current index
 * and its scroll position. Pages lie one width plus the gap apart, so with a gap of 30 page 1
 * rests at 750 and page 2 at 1500. The fixture also counts `CURRENT` events, which come once for
 * each finished swipe, even when the page springs back.
 */
#include "ui/tabs/swipe_pager.h"

#include <gtest/gtest.h>

#include "support/driver.h"
#include "support/ui/test_shell.h"
#include "ui/view/text_view.h"

namespace varnelt::ui {
namespace {

class Swiping : public testing::Test {
protected:
    std::shared_ptr<SwipePager> showPager(int count, double gap = 0) {
        auto pager = make<SwipePager>(WIDTH, HEIGHT, gap);
        for (int page = 0; page < count; ++page) {
            auto view = make<View>();
            view->addView(make<TextView>("Page " + std::to_string(page), TextStyle{.size = 40}))->setPosition(100, 100);
            pager->addPage(view);
        }
        // Attached before the pager is shown. The totals expected below hold only because showing
        // it sends no event of its own.
        pager->addEventListener(SwipePager::CURRENT, shell.pending([this] { ++releases; }));
        return shell.show(pager);
    }
    void swipe(double from, double to, Duration duration) { driver.drag(Point{from, 500}, {to, 500}, duration); }

    static constexpr double WIDTH = 720;
    static constexpr double HEIGHT = 1000;

    test::TestShell shell;
    test::Driver driver{shell};
    int releases = 0;
};

TEST_F(Swiping, AFlickTurnsOnePageAndASlowShortDragSpringsBack) {
    const auto pager = showPager(3, 30);
    // 170 pixels is under a quarter of the width, so speed decides here: about 2,100 pixels per
    // second turns the page, while the same distance in 1.5 seconds, about 113 per second, springs
    // back.
    swipe(500, 330, 80ms);
    EXPECT_EQ(pager->currentIndex(), 1);
    EXPECT_EQ(pager->scrollPosition(), 750);

    swipe(600, 430, 1500ms);
    EXPECT_EQ(pager->currentIndex(), 1);
    EXPECT_EQ(pager->scrollPosition(), 750);

    // Across the whole width and fast: still one page only.
    swipe(710, 10, 100ms);
    EXPECT_EQ(pager->currentIndex(), 2);
    driver.see("Page 2");
    // Two turns and one spring back make three.
    EXPECT_EQ(releases, 3);
}

TEST_F(Swiping, ATapAfterAFlickTurnsNothing) {
    // Four pages leave room to go on after page 1, so a wrong turn by one of the taps would show
    // in the index.
    const auto pager = showPager(4);
    // A fast one, whose speed a tap must not inherit.
    swipe(700, 20, 80ms);
    ASSERT_EQ(pager->currentIndex(), 1);
    driver.tap(Point{360, 500});
    EXPECT_EQ(pager->currentIndex(), 1);
    driver.tap(Point{360, 500});
    EXPECT_EQ(pager->currentIndex(), 1);
}

TEST_F(Swiping, TheEndsHold) {
    const auto pager = showPager(2);
    swipe(100, 600, 80ms);
    EXPECT_EQ(pager->currentIndex(), 0);
    EXPECT_EQ(pager->scrollPosition(), 0);
    // The first of these two swipes turns to page 1. The second pushes against the last page,
    // which rests at 720 as there is no gap.
    swipe(600, 100, 80ms);
    swipe(600, 100, 80ms);
    EXPECT_EQ(pager->currentIndex(), 1);
    EXPECT_EQ(pager->scrollPosition(), WIDTH);
}

TEST_F(Swiping, ANotchOfEitherWheelTurnsAPageAndATouchOfItSpringsBack) {
    const auto pager = showPager(3, 30);
    const auto turn = [&](Point drag) {
        driver.wheel(Point{360, 500}, drag);
        driver.wait(TouchRouter::WHEEL_PAUSE);
    };
    turn({0, -80});
    EXPECT_EQ(pager->currentIndex(), 1);
    EXPECT_EQ(pager->scrollPosition(), 750);
    // Three pixels are too few to turn a page, so it goes back to 750, yet this still counts as
    // one of the four events.
    turn({-3, 0});
    EXPECT_EQ(pager->scrollPosition(), 750);

    // Notches in a row are one swipe, which the pages follow until the wheel rests.
    driver.wheel(Point{360, 500}, {0, -80});
    driver.wheel(Point{360, 500}, {0, -80});
    // 750 + 2 × 80 = 910: without a pause the two notches add up and nothing has settled yet.
    // After the pause they turn one page together, not two.
    EXPECT_EQ(pager->scrollPosition(), 910);
    driver.wait(TouchRouter::WHEEL_PAUSE);
    EXPECT_EQ(pager->currentIndex(), 2);
    EXPECT_EQ(pager->scrollPosition(), 1500);
    turn({80, 0});
    EXPECT_EQ(pager->currentIndex(), 1);
    EXPECT_EQ(releases, 4);
}

}  // namespace
}  // namespace varnelt::ui
