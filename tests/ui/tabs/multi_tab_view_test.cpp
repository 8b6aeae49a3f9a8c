/*
 * Drives `MultiTabView` with drags and wheel notches and checks which page is current, which are
 * loaded and which take touches. `Page` writes its load and dispose calls into a string owned by
 * the fixture, so a test can compare their order as plain text. `Pager` fills itself with such
 * pages when it is drawn, while `ColumnPager` uses scrolling columns to see who gets the wheel.
 * `showPager` empties the string after the first loading, so expectations cover later turns only.
 * A page's text sits at x 100, so finding it at 100 on the stage means the page is exactly in
 * line.
 */
#include "ui/tabs/multi_tab_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "context/drawing/draw.h"
#include "support/driver.h"
#include "support/ui/test_shell.h"
#include "ui/list/list_cells.h"
#include "ui/view/text_view.h"

namespace varnelt::ui {
namespace {

using testing::ElementsAre;

/// Says when it is loaded and disposed, and shows its name while it is loaded.
class Page : public TabView {
public:
    Page(std::string name, std::string& log, double width, double height)
        : TabView(width, height), name_(std::move(name)), log_(log) {}

protected:
    void onLoad() override {
        // Written before the guard, so loading a page that still has its text shows in the log as
        // well.
        log_ += name_ + "+ ";
        if (text_) return;
        text_ = addView(make<TextView>(name_, TextStyle{.size = 40}));
        text_->setPosition(100, 100);
    }
    void onDispose() override {
        log_ += name_ + "- ";
        // A page may be disposed of twice in a row, as Page 4 is in the first test, hence the
        // check. `exchange` empties `text_` before the removal, so the next load builds a new
        // text.
        if (text_) removeView(*std::exchange(text_, nullptr));
    }

private:
    std::string name_;
    std::string& log_;
    std::shared_ptr<TextView> text_;
};

class Pager : public MultiTabView {
public:
    Pager(int count, std::string& log, double width, double height) : MultiTabView(width, height) {
        for (int page = 0; page < count; ++page) names_.push_back("Page " + std::to_string(page));
        log_ = &log;
    }

    using MultiTabView::pages;
    using MultiTabView::showTab;

protected:
    void onDraw(bool propagate) override {
        // Each run adds a full set of pages, so the pager counts on being drawn once.
        for (const auto& name : names_) addTab(make<Page>(name, *log_, panelWidth(), panelHeight()));
        MultiTabView::onDraw(propagate);
        showTab(0);
    }

private:
    std::vector<std::string> names_;
    std::string* log_;
};

/// Two pages, each a column of cells, as the overlays' galleries are.
class ColumnPager : public MultiTabView {
public:
    using MultiTabView::MultiTabView;

    // Filled in page order while drawing, so `columns[0]` is the column on page 0. Empty until the
    // pager is shown.
    std::vector<std::shared_ptr<fixture::Grid>> columns;

protected:
    void onDraw(bool propagate) override {
        for (int index = 0; index < 2; ++index) {
            auto page = make<TabView>(panelWidth(), panelHeight());
            auto column =
                make<fixture::Grid>(VerticalList::renderer<fixture::TagCell>(), panelWidth(), panelHeight(), 3, 240);
            column->setData(fixture::tags(40));
            page->addView(column);
            columns.push_back(column);
            addTab(page);
        }
        MultiTabView::onDraw(propagate);
        showTab(0);
    }
};

class Pagers : public testing::Test {
protected:
    std::shared_ptr<Pager> showPager(int count) {
        auto pager = shell.show(make<Pager>(count, log, WIDTH, HEIGHT));
        log.clear();
        return pager;
    }
    /// A finger's move across the middle of the pager, at an even speed.
    void swipe(double from, double to, Duration duration) { driver.drag(Point{from, 500}, {to, 500}, duration); }

    static constexpr double WIDTH = 720;
    static constexpr double HEIGHT = 1000;

    test::TestShell shell;
    test::Driver driver{shell};
    std::string log;
};

TEST_F(Pagers, OnlyTheShownPageAndItsNeighboursAreLoaded) {
    const auto pager = showPager(5);
    pager->showTab(2);
    // Every page gets one call, in index order: a load for the shown page and its direct
    // neighbours, a dispose for the others, even if nothing has changed for them.
    EXPECT_EQ(log, "Page 0- Page 1+ Page 2+ Page 3+ Page 4- ");
    log.clear();
    pager->showTab(0);
    EXPECT_EQ(log, "Page 0+ Page 1+ Page 2- Page 3- Page 4- ");

    pager->showTab(3, true);
    // The jump goes from 0 to 3. Page 2 is then a neighbour and stays loaded, so it must be absent
    // because of where it lies and not because its text was removed.
    driver.see("Page 3");
    driver.absent("Page 2");
}

TEST_F(Pagers, AFlickTurnsOnePageAndASlowShortDragSpringsBack) {
    const auto pager = showPager(3);
    swipe(600, 200, 150ms);
    EXPECT_EQ(pager->currentIndex(), 1);
    driver.see("Page 1");
    driver.absent("Page 0");

    // Across the whole width: still one page further.
    swipe(710, 10, 200ms);
    EXPECT_EQ(pager->currentIndex(), 2);

    // 250 pixels back is less than half of the 720 wide page, and over 1.5 seconds that is only
    // about 167 pixels per second, so the page returns. The last swipe covers 500 pixels about ten
    // times as fast and does turn.
    swipe(200, 450, 1500ms);
    EXPECT_EQ(pager->currentIndex(), 2);
    driver.see("Page 2");
    EXPECT_EQ(driver.rectOf("Page 2").x, 100);

    swipe(100, 600, 300ms);
    EXPECT_EQ(pager->currentIndex(), 1);
}

TEST_F(Pagers, TheEndsSpringBackAndAnUprightDragIsLeftToThePage) {
    const auto pager = showPager(2);
    swipe(100, 700, 300ms);
    EXPECT_EQ(pager->currentIndex(), 0);
    EXPECT_EQ(driver.rectOf("Page 0").x, 100);

    // 20 pixels across against 500 down: the pager stays in place and the page itself sees the
    // movement, which `moved` records.
    driver.drag(Point{300, 300}, {320, 800}, 300ms);
    EXPECT_EQ(pager->currentIndex(), 0);
    EXPECT_EQ(driver.rectOf("Page 0").x, 100);
    EXPECT_TRUE(pager->pages()[0]->moved);
}

TEST_F(Pagers, ANotchOfEitherWheelTurnsOnePage) {
    const auto pager = showPager(3);
    const auto turn = [&](Point drag) {
        driver.wheel(Point{360, 500}, drag);
        // The pause ends the wheel's gesture. Without it the next notch could count as part of the
        // same swipe.
        driver.wait(TouchRouter::WHEEL_PAUSE);
    };
    turn({-80, 0});
    EXPECT_EQ(pager->currentIndex(), 1);
    driver.see("Page 1");
    turn({0, -80});
    EXPECT_EQ(pager->currentIndex(), 2);
    EXPECT_EQ(driver.rectOf("Page 2").x, 100);
    turn({0, 80});
    EXPECT_EQ(pager->currentIndex(), 1);
}

TEST_F(Pagers, AColumnOnAPageKeepsTheVerticalWheelAndLeavesTheSidewaysOneToThePager) {
    const auto pager = shell.show(make<ColumnPager>(WIDTH, HEIGHT));
    // The column can scroll vertically, so it takes the 300 pixels and the page stays. The
    // sideways notch further down turns the page and must leave the column at -300.
    driver.wheel(Point{360, 500}, {0, -300});
    driver.wait(TouchRouter::WHEEL_PAUSE);
    EXPECT_EQ(pager->columns[0]->listY(), -300);
    EXPECT_EQ(pager->currentIndex(), 0);
    driver.wheel(Point{360, 500}, {-80, 0});
    driver.wait(TouchRouter::WHEEL_PAUSE);
    EXPECT_EQ(pager->currentIndex(), 1);
    EXPECT_EQ(pager->columns[0]->listY(), -300);
}

TEST_F(Pagers, APageTakesNoTouchesWhileItIsSwipedAway) {
    const auto pager = showPager(3);
    const auto& pages = pager->pages();
    // Keeps the driver from running the turn to its end after the swipe, so the first check sees
    // page 0 while it is still moving.
    driver.setAutoSettle(false);
    swipe(600, 200, 150ms);
    EXPECT_FALSE(pages[0]->touchEnabled());
    driver.settle();
    EXPECT_FALSE(pages[0]->touchEnabled());
    EXPECT_TRUE(pages[1]->touchEnabled());
    EXPECT_FALSE(pages[1]->moved);

    swipe(200, 600, 150ms);
    driver.settle();
    EXPECT_EQ(pager->currentIndex(), 0);
    EXPECT_TRUE(pages[0]->touchEnabled());
}

TEST_F(Pagers, ASinglePageNeverMoves) {
    const auto pager = showPager(1);
    swipe(600, 100, 150ms);
    EXPECT_EQ(driver.rectOf("Page 0").x, 100);
    EXPECT_FALSE(pager->pages()[0]->moved);
    // The log was emptied once the pager was shown, so the swipe has neither loaded nor disposed
    // of the page.
    EXPECT_EQ(log, "");
}

TEST_F(Pagers, NoNeighbourShowsBesideANarrowPager) {
    // Built by hand, as `showPager` fills the usual 720 by 1000. This pager covers x 100 to 400,
    // and the text of a page lying right beside it would start at 100 + 300 + 100 = 500, so it has
    // to be hidden, though its page is loaded as a neighbour.
    auto pager = make<Pager>(2, log, 300, 300);
    pager->setPosition(100, 100);
    shell.show(pager);
    driver.see("Page 0");
    driver.absent("Page 1");
}

}  // namespace
}  // namespace varnelt::ui
