/*
 * Checks the layout of `TabMenuView` and `TabSearchMenu` and what they report when tabs are
 * tapped. `showMenu` records each `SELECT` label in `log`, which tells a reported choice from a
 * silent one. A tab's face may reach 20 pixels left of the tab's origin, so the tests keep `x()`
 * and `tabWidth()` apart from the bounds.
 */
#include "ui/tabs/tab_menu.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/arithmetic.h"
#include "support/driver.h"
#include "support/ui/test_shell.h"

namespace varnelt::ui {
namespace {

using test::Target;
using testing::ElementsAre;

class TabMenus : public testing::Test {
protected:
    // A template, so that a `TabSearchMenu` comes back with its own type while the same `SELECT`
    // listener serves both menus.
    template <class Menu>
    std::shared_ptr<Menu> showMenu(std::shared_ptr<Menu> menu) {
        menu->addEventListener(TabMenuView::SELECT,
                               shell.pending([this](const std::string& label) { log.push_back(label); }));
        menu->setPosition(0, 200);
        return shell.show(menu);
    }
    std::vector<Rect> tabRects() const {
        std::vector<Rect> rects;
        for (const auto& tab : driver.all<TabButton>()) rects.push_back(tab->boundsIn(stage()));
        return rects;
    }

    test::TestShell shell{{.device = DESKTOP}};
    test::Driver driver{shell};
    std::vector<std::string> log;
};

TEST_F(TabMenus, TabsShareTheWidthAndReportTheChosenLabelOnce) {
    const auto menu = showMenu(
        make<TabMenuView>(std::vector<std::string>{"STAMPS", "TEXT", "FRAMES", "CUTOUTS"}, 720, toInt(dp(76))));
    // At a scale of 0.75: (720 - 3 × 3) / 4 = 177.75.
    const auto tabs = driver.all<TabButton>();
    ASSERT_EQ(tabs.size(), 4);
    EXPECT_EQ(tabs[0]->tabWidth(), 177);
    // Widths are cut to whole pixels, so the last tab starts at 3 × (177 + 3) = 540 and ends at
    // 717, three pixels short of the menu's 720.
    EXPECT_EQ(tabs[3]->x() + tabs[3]->tabWidth(), 717);
    // The first face reaches out to the left of the menu.
    EXPECT_EQ(tabs[0]->boundsIn(*menu).x, -20);

    menu->select(1);
    EXPECT_EQ(menu->selectedLabel(), "TEXT");
    // `select` reports nothing, and neither does a tap on the tab already chosen. So the first
    // TEXT and the second FRAMES leave no entry.
    for (const char* label : {"TEXT", "FRAMES", "FRAMES", "STAMPS"}) driver.tap(label);
    EXPECT_THAT(log, ElementsAre("FRAMES", "STAMPS"));
    EXPECT_EQ(menu->selectedLabel(), "STAMPS");
}

TEST_F(TabMenus, ATapOnATabsRightEdgeChoosesThatTab) {
    showMenu(make<TabMenuView>(std::vector<std::string>{"A", "B"}, 400, 60));
    const Rect first = driver.all<TabButton>()[0]->boundsIn(stage());
    // The second tab's face reaches left over the end of the first, so a point three pixels inside
    // that edge may lie under both. It has to count for the first tab.
    driver.tap(Point{first.right() - 3, first.center().y});
    EXPECT_THAT(log, ElementsAre("A"));
}

TEST_F(TabMenus, AGridPutsTwoToARowAndCutsEachRowsFirstTab) {
    const auto menu = showMenu(make<TabMenuView>(std::vector<std::string>{"STAMPS", "TEXT", "FRAMES", "CUTOUTS"}, 600,
                                                 60, TabMenuView::WORKED_OUT, 2));
    const auto tabs = driver.all<TabButton>();
    ASSERT_EQ(tabs.size(), 4);
    // At the scale of 0.75, `dp(4)` is 3, so (600 - 3) / 2 = 298.5 becomes 298. The rows are
    // `dp(3)` apart, which puts the second one at 62.25.
    EXPECT_EQ(tabs[0]->tabWidth(), toInt((600 - dp(4)) / 2));
    EXPECT_EQ(tabs[1]->position(), (Point{tabs[0]->tabWidth() + dp(4), 0}));
    EXPECT_EQ(tabs[2]->position(), (Point{0, 60 + dp(3)}));
    EXPECT_EQ(tabs[3]->y(), tabs[2]->y());
    // The first tab of each row has its reach cut off and starts at its own origin. The second
    // still goes 20 pixels further left.
    for (const int cut : {0, 2}) EXPECT_EQ(tabs[cut]->boundsIn(*menu).x, tabs[cut]->x());
    EXPECT_EQ(tabs[1]->boundsIn(*menu).x, tabs[1]->x() - 20);
}

TEST_F(TabMenus, TheSelectedSearchTabSearchesAndShowsItsIcon) {
    const auto menu = showMenu(make<TabSearchMenu>(
        std::vector<std::string>{"LOAD OWN IMAGE", "UGC MEME GALLERY", "UNUSED"}, 540, toInt(dp(96))));
    int searches = 0;
    menu->addEventListener(TabSearchMenu::SEARCH, shell.pending([&] { ++searches; }));
    const auto tabs = driver.all<TabButton>();
    // The third label gets no button but still counts for the width: (540 - 2 × 3) / 3 = 178.
    ASSERT_EQ(tabs.size(), 2);
    EXPECT_EQ(tabs[0]->tabWidth(), toInt((540 - 2 * dp(4)) / 3));

    menu->select(0);
    driver.absent(Target::image("search-icon"));
    driver.tap("UGC MEME GALLERY");
    driver.see(Target::image("search-icon"));
    const Rect label = driver.rectOf("UGC MEME GALLERY");
    const Rect icon = driver.rectOf(Target::image("search-icon"));
    EXPECT_NEAR(icon.x - label.right(), dp(10), 1);
    // Label and icon are centred together as one block on the tab. Adding 20 skips the face's
    // reach to get to the tab's origin.
    EXPECT_NEAR((label.x + icon.right()) / 2, tabs[1]->boundsIn(stage()).x + 20 + tabs[1]->tabWidth() / 2.0, 2);

    // The first tap on this tab only chose it. These two find it chosen already, so each one
    // searches and no further `SELECT` is sent.
    driver.tap("UGC MEME GALLERY");
    driver.tap("UGC MEME GALLERY");
    EXPECT_EQ(searches, 2);
    EXPECT_THAT(log, ElementsAre("UGC MEME GALLERY"));
    EXPECT_EQ(menu->selectedLabel(), "UGC MEME GALLERY");

    driver.tap("LOAD OWN IMAGE");
    driver.absent(Target::image("search-icon"));
    EXPECT_EQ(searches, 2);
}

}  // namespace
}  // namespace varnelt::ui
