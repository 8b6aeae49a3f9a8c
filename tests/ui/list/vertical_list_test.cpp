/*
 * Drives a paged grid by finger and wheel, and checks which pages load, where the list comes to
 * rest and which cells are pressed and selected. The fixture puts the grid 100 below the top of
 * the stage and writes its events into a log, which tests compare as a whole. Tests that look at a
 * speed or at single frames switch the driver's settling off and advance the shell themselves.
 * Later tests change the data under the list: items removed, replaced while a finger is down, or
 * the list closed by its own listener.
 */
#include "ui/list/vertical_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "context/stores/session_storage.h"
#include "support/driver.h"
#include "support/ui/test_shell.h"
#include "ui/list/list_cells.h"

namespace varnelt::ui {
namespace {

using fixture::Grid;
using fixture::Tag;
using fixture::TagCell;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr double LIST_TOP = 100;
constexpr double LIST_HEIGHT = 1000;
constexpr int SIDE = 240;

class VerticalLists : public testing::Test {
protected:
    /// A grid of three cells of 240 a row, from 100 down to 1100 on the stage.
    static std::shared_ptr<Grid> makeGrid(int items, std::string name = {}) {
        auto grid = make<Grid>(VerticalList::renderer<TagCell>(), 720, LIST_HEIGHT, 3, SIDE);
        grid->setName(std::move(name));
        grid->setPosition(0, LIST_TOP);
        grid->setData(fixture::tags(items));
        return grid;
    }

    std::shared_ptr<Grid> showGrid(int items, std::string name = {}) {
        auto grid = makeGrid(items, std::move(name));
        grid->addEventListener(VerticalListEvent::PRESS,
                               shell.pending([this](const auto& cell) { note("press", cell); }));
        grid->addEventListener(VerticalListEvent::SELECT, shell.pending([this](const auto& cell) {
            note("select", cell);
            // The cell counts as selected while its event is handled. Unless a selection limit is
            // set it no longer does after the tap, so this entry is the only trace of it.
            if (cell->selected()) log.push_back("selected");
        }));
        shell.show(grid)->load();
        return grid;
    }

    void note(const std::string& what, const std::shared_ptr<ListRenderer>& cell) {
        log.push_back(what + " " + std::to_string(cell->getData().as<Tag>()->id));
    }

    void scrollBy(double distance) { fixture::scrollBy(driver, distance); }

    // Asks the driver for the place on the stage, so the point is right after the list has
    // scrolled too, but only until it scrolls again.
    Point centreOf(const ListRenderer& cell) const { return driver.rectOf(*cell.displayObject()).center(); }

    test::TestShell shell;
    test::Driver driver{shell};
    std::vector<std::string> log;
};

TEST_F(VerticalLists, ItemsAreCutIntoPagesOfFifteenRowsAndOnlyPagesNearTheViewLoad) {
    const auto grid = showGrid(100);
    // A page is 15 rows of 3, so 100 items make 45, 45 and 10. The last page has 4 rows, hence 34
    // in all, and indexes count on from page to page up to 99.
    ASSERT_EQ(grid->pages().size(), 3u);
    EXPECT_EQ(grid->pages()[0]->items().size(), 45u);
    EXPECT_EQ(grid->pages()[1]->items().size(), 45u);
    EXPECT_EQ(grid->pages()[2]->items().back()->index(), 99);
    EXPECT_EQ(grid->getListHeight(), 34 * SIDE);
    EXPECT_EQ(grid->pages()[0]->loadState(), ListPage::STATE_LOADED);
    EXPECT_EQ(grid->pages()[1]->loadState(), ListPage::STATE_UNLOADED);

    // Page 0 ends at 3600: scrolled by 3650 it still reaches into the 100 above the top, and by 3700 it does not.
    // Steps of less than 4 a frame fling nothing.
    scrollBy(3650);
    // Page 1 is loaded already while page 0 is still held, so both are ready at the border between
    // them.
    EXPECT_EQ(grid->listY(), -3650);
    EXPECT_TRUE(grid->pages()[0]->onScreen());
    EXPECT_EQ(grid->pages()[1]->loadState(), ListPage::STATE_LOADED);
    scrollBy(50);
    EXPECT_EQ(grid->listY(), -3700);
    // Page 0 now ends exactly 100 above the top, and that edge no longer counts as on screen.
    // Going off screen unloads the page and hides its cells.
    EXPECT_FALSE(grid->pages()[0]->onScreen());
    EXPECT_EQ(grid->pages()[0]->loadState(), ListPage::STATE_UNLOADED);
    EXPECT_FALSE(grid->cell(0, 44)->displayObject()->visible());
}

TEST_F(VerticalLists, AWobbleSelectsADragScrollsAndAFlingStopsExactlyAtTheEnd) {
    const auto grid = showGrid(40);
    const Point cell = centreOf(*grid->cell(0, 4));
    driver.press(cell);
    // The finger strays by 10 either way and takes its time, and it is still a tap.
    driver.move(cell + Point{10, 10});
    driver.wait(50ms);
    driver.move(cell + Point{-10, 0});
    driver.release();
    // Takes the log and empties it, so that the next check sees only what the drag adds.
    EXPECT_THAT(std::exchange(log, {}), ElementsAre("press 4", "select 4", "selected"));
    EXPECT_FALSE(grid->moved());

    // 60 is a drag: the press is logged but no selection follows, and the cell loses its pressed
    // look.
    driver.drag(cell, cell - Point{0, 60}, 300ms);
    EXPECT_THAT(std::exchange(log, {}), ElementsAre("press 4"));
    EXPECT_TRUE(grid->moved());
    EXPECT_LT(grid->listY(), -30);
    EXPECT_FALSE(grid->cell(0, 4)->pressed);

    // Leaving the finger at the finger's speed, of 150 a frame, and not at several times that.
    driver.setAutoSettle(false);
    driver.drag(Point{360, 1050}, {360, 150}, 100ms);
    EXPECT_LT(grid->speed(), -100);
    EXPECT_GT(grid->speed(), -150);
    shell.advance(5s);
    // 40 items are 14 rows, 3360 high, so the end is at -2360. The fling must stop there to the
    // pixel and leave no speed behind.
    EXPECT_EQ(grid->listY(), LIST_HEIGHT - 14 * SIDE);
    EXPECT_EQ(grid->speed(), 0);
}

TEST_F(VerticalLists, TheWheelScrollsAsADragWithinTheEndsAndLeavesASidewaysTurnAlone) {
    const auto grid = showGrid(100);
    grid->setRefreshable(true);
    // One turn goes past the whole of page 0, and pages load and unload as they do for a finger.
    driver.wheel(Point{360, 600}, {0, -3700});
    EXPECT_EQ(grid->listY(), -3700);
    EXPECT_EQ(grid->pages()[0]->loadState(), ListPage::STATE_UNLOADED);
    EXPECT_EQ(grid->pages()[1]->loadState(), ListPage::STATE_LOADED);
    // Only the upright part of a turn moves this list.
    driver.wheel(Point{360, 600}, {-200, 0});
    EXPECT_EQ(grid->listY(), -3700);

    // Past the top it stops, where a finger would pull for a refresh.
    driver.wheel(Point{360, 600}, {0, 5000});
    EXPECT_EQ(grid->listY(), 0);
    EXPECT_EQ(grid->refreshState(), VerticalList::REFRESH_DONE);
    driver.wheel(Point{360, 600}, {0, -1e6});
    // A turn far too large is cut to the end, at 1000 - 8160 = -7160.
    EXPECT_EQ(grid->listY(), LIST_HEIGHT - 34 * SIDE);
    EXPECT_TRUE(log.empty());
}

TEST_F(VerticalLists, AHeldCellLooksPressedUntilTheFingerDriftsSideways) {
    const auto grid = showGrid(40);
    const auto cell = grid->cell(0, 1);
    driver.setAutoSettle(false);
    driver.press(centreOf(*cell));
    // The pressed look comes with the fifth frame. Stopping at 4.5 and 5.5 frames keeps both
    // checks away from the border between two frames.
    shell.advance(4.5 * FRAME_PERIOD);
    EXPECT_FALSE(cell->pressed);
    shell.advance(FRAME_PERIOD);
    EXPECT_TRUE(cell->pressed);

    // 16 sideways is more than a wobble: the pressed look goes and the release selects nothing,
    // though the list has not moved.
    driver.move(centreOf(*cell) + Point{16, 0});
    driver.wait(50ms);
    EXPECT_FALSE(cell->pressed);
    driver.release();
    EXPECT_THAT(log, ElementsAre("press 1"));
    EXPECT_FALSE(grid->moved());
}

TEST_F(VerticalLists, AListThatNeitherScrollsNorRefreshesTakesAnyReleaseAsATap) {
    // Two rows take 480 of the 1000, so the list has nothing to scroll, and holding a cell for
    // half a second does not make it look pressed.
    const auto grid = showGrid(6);
    const auto cell = grid->cell(0, 2);
    driver.press(centreOf(*cell));
    driver.wait(500ms);
    EXPECT_FALSE(cell->pressed);
    // 150 below the end of the list at 1100. The selection still goes to the cell the press began
    // on.
    driver.move({360, 1250});
    driver.release();
    EXPECT_THAT(log, ElementsAre("press 2", "select 2", "selected"));
    EXPECT_EQ(grid->listY(), 0);
}

TEST_F(VerticalLists, TheSelectionKeepsNoMoreThanItsLimitAndASelectedCellIsOnlyPressed) {
    const auto grid = showGrid(12);
    driver.tap(*grid->cell(0, 0)->displayObject());
    // With no limit set, a tap leaves nothing selected.
    EXPECT_FALSE(grid->cell(0, 0)->selected());

    grid->setSelectCountLimit(1);
    driver.tap(*grid->cell(0, 0)->displayObject());
    // One over the limit: the older selection gives way, and a further tap on the selected cell
    // logs a press and changes nothing.
    driver.tap(*grid->cell(0, 1)->displayObject());
    EXPECT_FALSE(grid->cell(0, 0)->selected());
    EXPECT_TRUE(grid->cell(0, 1)->selected());
    log.clear();
    driver.tap(*grid->cell(0, 1)->displayObject());
    EXPECT_THAT(log, ElementsAre("press 1"));
    EXPECT_THAT(grid->selectedCells(), ElementsAre(grid->cell(0, 1)));
}

TEST_F(VerticalLists, AReleaseWithoutTimeOrFromRestFlingsNothing) {
    const auto grid = showGrid(40);
    driver.setAutoSettle(false);
    // The finger turns back at the last moment, so that its travel has taken no time at all.
    driver.press(Point{360, 800});
    driver.move({360, 700});
    shell.advance(2 * FRAME_PERIOD);
    driver.move({360, 600});
    driver.move({360, 610});
    driver.release();
    // A distance over no time has to give a speed of 0, not an endless one.
    EXPECT_EQ(grid->speed(), 0);
    const double resting = grid->listY();
    shell.advance(1s);
    EXPECT_EQ(grid->listY(), resting);

    // The finger went up by 190 before and now comes down by 290, so the list is at its top before
    // the finger lifts, and there is nowhere left to fling to.
    driver.drag(Point{360, 800}, {360, 1090}, 100ms);
    EXPECT_EQ(grid->listY(), 0);
    EXPECT_EQ(grid->speed(), 0);
}

TEST_F(VerticalLists, ANamedListComesBackWhereItWasAndThenKeepsToTheRangeThatExists) {
    auto grid = showGrid(40, "StampsTabList");
    // 3360 - 1000 = 2360 is the farthest the list can scroll, so 0.4 of it is 944.
    const double range = 14 * SIDE - LIST_HEIGHT;
    scrollBy(0.4 * range);
    EXPECT_EQ(grid->scrollPercent(), 0.4);
    grid->close();

    // A new grid with nothing in common with the closed one but the name, by which it finds the
    // place again.
    grid = showGrid(40, "StampsTabList");
    EXPECT_EQ(grid->listY(), -0.4 * range);

    // Back at the top it stays there, though it is laid out again.
    scrollBy(-0.4 * range);
    EXPECT_EQ(grid->listY(), 0);
    // Nothing is marked for removal, so this only lays the list out again. The remembered 0.4 must
    // count once and not pull the list down a second time.
    grid->removeDeleted();
    EXPECT_EQ(grid->listY(), 0);

    // When what is left fits, it stands at the top.
    scrollBy(700);
    // The model and the cells share their tags, so a mark set here is seen by removeDeleted. Ids 0
    // to 2 stay, a single row.
    for (const auto& item : grid->listModel()) item.as<Tag>()->toDelete = item.as<Tag>()->id >= 3;
    grid->removeDeleted();
    EXPECT_EQ(grid->listY(), 0);
    EXPECT_EQ(grid->cell(0, 2)->y(), 0);
    EXPECT_EQ(grid->pages()[0]->items().size(), 3u);
}

TEST_F(VerticalLists, RemovingDeletedCellsKeepsTheOthersInOrderAndForgetsTheGoneOnes) {
    const auto grid = showGrid(50);
    grid->setSelectCountLimit(2);
    driver.tap(*grid->cell(0, 1)->displayObject());
    driver.tap(*grid->cell(0, 2)->displayObject());
    const auto kept = grid->cell(0, 2);
    // The odd ids go, which leaves 25 of 50: the two pages of 45 and 5 become one.
    for (const auto& item : grid->listModel()) item.as<Tag>()->toDelete = item.as<Tag>()->id % 2 == 1;
    grid->removeDeleted();

    ASSERT_EQ(grid->pages().size(), 1u);
    EXPECT_EQ(grid->pages()[0]->items().size(), 25u);
    // The cell of id 2 moves up to the second place as the same object, at x = 240, and stays
    // selected. The selection forgets the cell of id 1, which is gone.
    EXPECT_EQ(grid->cell(0, 1), kept);
    EXPECT_EQ(kept->displayObject()->position(), (Point{SIDE, 0}));
    EXPECT_THAT(grid->selectedCells(), ElementsAre(kept));
    EXPECT_EQ(grid->pages()[0]->loadState(), ListPage::STATE_LOADED);
}

TEST_F(VerticalLists, NewDataLeavesNoDestroyedCellPressedOrSelected) {
    const auto grid = showGrid(12);
    grid->setSelectCountLimit(1);
    driver.tap(*grid->cell(0, 3)->displayObject());
    // The finger is still down when the data changes, so the cell under it is destroyed before the
    // release.
    driver.press(*grid->cell(0, 4)->displayObject());
    grid->updateData(fixture::tags(12, 100));
    driver.release();
    // No "select 4" follows: the release must not reach the old cell, nor select the new one that
    // took its place.
    EXPECT_THAT(log, ElementsAre("press 3", "select 3", "selected", "press 4"));
    EXPECT_THAT(grid->selectedCells(), IsEmpty());

    log.clear();
    driver.tap(*grid->cell(0, 4)->displayObject());
    EXPECT_THAT(log, ElementsAre("press 104", "select 104", "selected"));
}

TEST_F(VerticalLists, ASelectListenerMayCloseTheList) {
    // Taken before the grid exists, for comparison once it is gone.
    const std::size_t objects = Object::liveCount();
    auto grid = shell.show(makeGrid(40));
    grid->load();
    // The grid closes while it is still sending this very event, and has to get through the rest
    // of the release afterwards.
    grid->addEventListener(VerticalListEvent::SELECT, grid->pending([&] { grid->close(); }));
    driver.drag(*grid->cell(0, 4)->displayObject(), centreOf(*grid->cell(0, 4)) + Point{0, 5}, 100ms);
    EXPECT_TRUE(grid->isDestroyed());
    grid.reset();
    // Back to the count from before: once the last reference is dropped, no cell, page or listener
    // keeps another alive.
    EXPECT_EQ(Object::liveCount(), objects);
}

}  // namespace
}  // namespace varnelt::ui
