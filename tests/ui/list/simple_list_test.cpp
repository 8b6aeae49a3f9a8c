/*
 * Checks the simple lists, a column and a sideways strip, whose rows load in a chain: the answer
 * of one row starts the next. The rows count their loads and answer only when told to, so a test
 * can hold the chain at any row and scroll meanwhile. Presses and selections go into a log of
 * strings, compared as a whole, so that an event too many fails a test just as a missing one does.
 * The tests of the strip cover its gestures, its wheel and its ends.
 */
#include "ui/list/simple_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/driver.h"
#include "support/ui/test_shell.h"
#include "ui/list/list_cells.h"

namespace varnelt::ui {
namespace {

using fixture::Tag;
using fixture::TagRow;
using testing::ElementsAre;
using testing::ElementsAreArray;

class SimpleLists : public testing::Test {
protected:
    /// 300 high, from 100 down, with rows of 60.
    std::shared_ptr<VerticalSimpleList2> showColumn(int items) {
        auto list = make<VerticalSimpleList2>(SimpleList::renderer<TagRow>(), 300, 300);
        list->setPosition(0, 100);
        list->setData(fixture::tags(items));
        // Both listeners are added before the list is shown and loaded, so the log holds every
        // press and selection from the start.
        list->addEventListener(VerticalSimpleListEvent::PRESS, shell.pending([this](const auto& row) {
            log.push_back("press " + std::to_string(row->getIndex()));
        }));
        list->addEventListener(VerticalSimpleListEvent::SELECT, shell.pending([this](const auto& row) {
            log.push_back("select " + std::to_string(row->getIndex()));
        }));
        shell.show(list)->load();
        return list;
    }

    // Looks a row up by its index and not by its position in getItems(), because the two part as
    // soon as a row has left the list. Throws for a row that is gone. The cast holds for lists
    // made with renderer<TagRow>.
    static TagRow& row(const SimpleList& list, int index) {
        for (const auto& each : list.getItems()) {
            if (each->getIndex() == index) return static_cast<TagRow&>(*each);
        }
        throw std::out_of_range("no such row");
    }

    /// How often each row has been asked to load, by index.
    static std::vector<int> loads(const SimpleList& list) {
        std::vector<int> counts;
        for (const auto& each : list.getItems()) counts.push_back(static_cast<TagRow&>(*each).loads);
        return counts;
    }

    // The rectangle is the list's own place on the stage, so the finger moves within it.
    void scrollBy(double distance) { fixture::scrollBy(driver, distance, {0, 100, 300, 300}); }

    test::TestShell shell;
    test::Driver driver{shell};
    std::vector<std::string> log;
};

TEST_F(SimpleLists, TheFirstRowsLoadOneAfterAnotherAndTheNextOneAsItComesIntoView) {
    const auto list = showColumn(10);
    EXPECT_THAT(loads(*list), ElementsAre(1, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    // Five rows of 60 fill the height of 300 and the chain goes one row further, to index 5. The
    // rows have to be answered in order, as each one starts only with the answer before it; the
    // answer of row 5 starts nothing.
    for (int index = 0; index < 6; ++index) {
        EXPECT_TRUE(row(*list, index).getIsDrawn());
        row(*list, index).answer();
    }
    EXPECT_THAT(loads(*list), ElementsAre(1, 1, 1, 1, 1, 1, 0, 0, 0, 0));
    EXPECT_FALSE(row(*list, 6).getIsDrawn());

    driver.press(Point{150, 390});
    // The finger moves up by 20 in all, so the view ends at 320 at most, while row 6 begins at
    // 360. It is asked to load before it can be seen, and stays invisible.
    driver.move({150, 374});
    driver.move({150, 370});
    EXPECT_THAT(loads(*list), ElementsAre(1, 1, 1, 1, 1, 1, 1, 0, 0, 0));
    EXPECT_FALSE(row(*list, 6).getViewObject()->visible());
}

TEST_F(SimpleLists, AFailedRowLeavesAndTheChainGoesOn) {
    const auto list = showColumn(10);
    // A row that fails is taken out of the list, and hands on the turn as an answer would.
    row(*list, 0).fail();
    EXPECT_EQ(list->getItems().size(), 9u);
    EXPECT_EQ(row(*list, 1).loads, 1);
    row(*list, 1).answer();
    EXPECT_EQ(row(*list, 2).loads, 1);
}

TEST_F(SimpleLists, ARowThatAnswersOutOfTurnLeavesTheQueueAlone) {
    const auto list = showColumn(10);
    // Rows 6 and 7 come near by scrolling and are asked at once, while rows 1 to 5 still wait for
    // row 0.
    scrollBy(60);
    EXPECT_THAT(loads(*list), ElementsAre(1, 0, 0, 0, 0, 0, 1, 1, 0, 0));
    // Only the row whose turn it is moves the chain. Row 7 answers and row 1 still waits; row 0
    // answers and row 1 starts; row 6 answers and row 2 still waits for row 1.
    row(*list, 7).answer();
    EXPECT_EQ(row(*list, 1).loads, 0);
    row(*list, 0).answer();
    EXPECT_EQ(row(*list, 1).loads, 1);
    row(*list, 6).answer();
    EXPECT_EQ(row(*list, 2).loads, 0);
}

TEST_F(SimpleLists, RowsThatScrolledAwayBeforeTheirTurnLoadWhenTheyComeBack) {
    const auto list = showColumn(20);
    // Scrolled by 200, rows 0 to 2, which end at 180, are above the view. Rows 1 and 2 have not
    // had their turn by then, since row 0 has not answered.
    scrollBy(200);
    scrollBy(-200);
    // An answer may start a further row, so the drawn rows are answered over and over. Twenty
    // rounds are one for each row, enough even if every round starts only one.
    for (int round = 0; round < 20; ++round) {
        for (const auto& each : list->getItems()) {
            if (each->getIsDrawn()) static_cast<TagRow&>(*each).answer();
        }
    }
    for (const auto& each : list->getItems()) {
        if (each->getIsDrawn()) {
            EXPECT_GE(static_cast<TagRow&>(*each).loads, 1) << each->getIndex();
        }
    }
    EXPECT_TRUE(row(*list, 2).getViewObject()->visible());
}

TEST_F(SimpleLists, AnEmptyModelShowsAnEmptyList) {
    const auto list = showColumn(0);
    // A tap where rows would be finds none and reports nothing.
    driver.tap(Point{150, 200});
    EXPECT_TRUE(list->getItems().empty());
    EXPECT_TRUE(log.empty());
}

TEST_F(SimpleLists, OneRowStaysSelectedAndASelectedRowIsOnlyPressed) {
    const auto list = showColumn(3);
    list->setSelectCountLimit(1);
    // In the list these points are at 30 and 90, so in rows 0 and 1. With a limit of one the
    // second selection takes the place of the first, and the third tap, on a row already selected,
    // logs only a press.
    driver.tap(Point{30, 130});
    driver.tap(Point{30, 190});
    EXPECT_FALSE(row(*list, 0).selected());
    EXPECT_TRUE(row(*list, 1).selected());
    driver.tap(Point{30, 190});
    EXPECT_THAT(log, ElementsAre("press 0", "select 0", "press 1", "select 1", "press 1"));
    // Three rows take 180 of the 300, so there is nothing to scroll.
    EXPECT_FALSE(list->isScrollable());
}

TEST_F(SimpleLists, AStripFollowsOnlySidewaysMovesAndFlingsFromThem) {
    const auto strip = make<HorizontalSimpleList>(SimpleList::renderer<TagRow>(), 300, 60);
    strip->setPosition(0, 100);
    strip->setData(fixture::tags(10));
    strip->addEventListener(VerticalSimpleListEvent::SELECT, shell.pending([this](const auto& row) {
        log.push_back("select " + std::to_string(row->getIndex()));
    }));
    shell.show(strip)->load();

    // x = 90 is in cell 1, which spans 60 to 120. The finger leaves the strip downwards, which is
    // no move for the strip, so the release still selects.
    driver.press(Point{90, 130});
    driver.move({90, 190});
    driver.wait(100ms);
    driver.release();
    EXPECT_THAT(log, ElementsAre("select 1"));
    EXPECT_FALSE(strip->moved());

    // The finger covers 180 of the 300 there are to the end. The fling has to bring the rest, and
    // stop exactly where the last of ten cells meets the right edge: 300 - 600 = -300.
    driver.drag(Point{280, 130}, {100, 130}, 100ms);
    EXPECT_TRUE(strip->moved());
    driver.wait(3s);
    EXPECT_EQ(strip->offset(), 300 - 600);
    EXPECT_TRUE(row(*strip, 9).getViewObject()->visible());
    EXPECT_FALSE(row(*strip, 0).getViewObject()->visible());
}

TEST_F(SimpleLists, AStripTakesEitherWheelAndStopsAtItsEnds) {
    const auto strip = make<HorizontalSimpleList>(SimpleList::renderer<TagRow>(), 300, 60);
    strip->setPosition(0, 100);
    strip->setData(fixture::tags(10));
    shell.show(strip)->load();
    // An upright turn moves the strip sideways by the same amount. The two larger turns go beyond
    // the ends and are cut to -300 and to 0.
    driver.wheel(Point{150, 130}, {0, -120});
    EXPECT_EQ(strip->offset(), -120);
    driver.wheel(Point{150, 130}, {-1000, 0});
    EXPECT_EQ(strip->offset(), 300 - 600);
    EXPECT_TRUE(row(*strip, 9).getViewObject()->visible());
    driver.wheel(Point{150, 130}, {0, 1000});
    EXPECT_EQ(strip->offset(), 0);
}

TEST_F(SimpleLists, AColumnDropsRowsWhoseItemLeftAndAStripThoseWhoseItemMoved) {
    const auto column = make<VerticalSimpleList2>(SimpleList::renderer<TagRow>(), 300, 300);
    const auto strip = make<HorizontalSimpleList>(SimpleList::renderer<TagRow>(), 300, 60);
    // Both lists go through the same calls by way of their common base; `left` holds the indexes
    // that remain. Reversing four items leaves none in its old place, but all of them in the
    // model.
    const struct {
        SimpleList& list;
        std::vector<int> left;
    } cases[] = {{*column, {0, 1, 2, 3}}, {*strip, {3}}};
    for (const auto& [list, left] : cases) {
        list.setData(fixture::tags(4));
        shell.show(list.shared<SimpleList>());
        ListModel reversed = list.listModel();
        std::ranges::reverse(reversed);
        list.updateData(reversed);
        list.removeDeleted();
        std::vector<int> indexes;
        for (const auto& each : list.getItems()) indexes.push_back(each->getIndex());
        EXPECT_THAT(indexes, ElementsAreArray(left));
        // The list has one child besides its rows, so a dropped row that stayed on the stage would
        // show up in this count.
        EXPECT_EQ(list.numChildren(), static_cast<int>(left.size()) + 1);
    }
    // The row that stays keeps its index and its place, 3 * 60, and does not close up to the
    // start.
    EXPECT_EQ(row(*strip, 3).getX(), 180);
}

}  // namespace
}  // namespace varnelt::ui
