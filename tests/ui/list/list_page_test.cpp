/*
 * Checks how a list page places its cells and how many of them it lets load at once. The page
 * tests build a page through pageOf, which hangs it on a common parent sprite and keeps its cells,
 * so that a test can answer, stop or count them one by one. A slow cell stays loading until it is
 * answered, which lets a test read the set of running loads between two answers. The last test
 * leaves the page out and times the spinner of a single cell.
 */
#include "ui/list/list_page.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/driver.h"
#include "support/ui/test_shell.h"
#include "ui/list/list_cells.h"

namespace varnelt::ui {
namespace {

using fixture::Tag;
using fixture::TagCell;
using testing::ElementsAre;
using testing::ElementsAreArray;

class ListPages : public testing::Test {
protected:
    // Each cell gets i both as id and as index, so the ids that started() and loading() return are
    // also positions in `cells`. The new cells are appended to that vector: a test that builds a
    // second page has to clear it first, or the positions no longer match.
    std::shared_ptr<ListPage> pageOf(int cells, const ListPage::Shape& shape, bool slow = true) {
        auto page = std::make_shared<ListPage>(shape);
        page->setParent(parent);
        for (int i = 0; i < cells; ++i) {
            const auto cell = std::make_shared<TagCell>(std::make_shared<Tag>(Tag{.id = i, .slow = slow}), i, 100, 100);
            page->add(cell);
            this->cells.push_back(cell);
        }
        return page;
    }

    /// The cells whose load has started, in the order they started.
    std::vector<int> started() const {
        std::vector<int> ids;
        for (const auto& cell : cells) {
            if (cell->loadingState() != ListRenderer::STATE_UNLOADED) ids.push_back(cell->tag().id);
        }
        return ids;
    }
    // The ids come in the order the cells were added, whatever order the loads began in. A page
    // that loads upwards is therefore also expected in ascending order.
    std::vector<int> loading() const {
        std::vector<int> ids;
        for (const auto& cell : cells) {
            if (cell->loadingState() == ListRenderer::STATE_LOADING) ids.push_back(cell->tag().id);
        }
        return ids;
    }

    test::TestShell shell;
    std::shared_ptr<Sprite> parent = stage().addChild(std::make_shared<Sprite>());
    std::vector<std::shared_ptr<TagCell>> cells;
};

TEST_F(ListPages, CellsFillRowsUpToTheLimitAndMoveInWholePixels) {
    // Cells of 100 with gaps of 10 stand 110 apart: index 4 is row 1, column 1, so (110, 110). The
    // height of 210 is two rows and the one gap between them, with none after the last.
    const auto page = pageOf(6, {.columnGap = 10, .rowGap = 10, .limit = 6, .perRow = 3});
    std::vector<Point> places;
    for (const auto& cell : cells) places.push_back(cell->displayObject()->position());
    EXPECT_THAT(places, ElementsAre(Point{0, 0}, Point{110, 0}, Point{220, 0}, Point{0, 110}, Point{110, 110},
                                    Point{220, 110}));
    EXPECT_EQ(page->height(), 210);
    // The limit of 6 is reached, so the seventh cell is refused and the parent gets no child for
    // it.
    EXPECT_FALSE(page->add(std::make_shared<TagCell>(std::make_shared<Tag>(), 6, 100, 100)));
    EXPECT_EQ(parent->numChildren(), 6);
    EXPECT_FALSE(cells[0]->displayObject()->visible());

    // The fraction is cut off towards zero: -10.7 becomes -10, where rounding would give -11. The
    // cells follow by the same whole amount, cell 4 from 110 to 100.
    page->moveY(-10.7);
    EXPECT_EQ(page->y(), -10);
    EXPECT_EQ(cells[4]->y(), 100);
}

TEST_F(ListPages, APageLoadsAFewCellsAtATimeInTheOrderTheyWillBeSeen) {
    const struct {
        ListPage::LoadDirection direction;
        // `first` is the set that loads at the start, `next` the set after one answer. Upwards, 11
        // to 7 start, and the answer of 11 lets 6 in.
        std::vector<int> first, next;
    } cases[] = {{ListPage::LOAD_DOWN, {0, 1, 2, 3, 4}, {1, 2, 3, 4, 5}},
                 {ListPage::LOAD_UP, {7, 8, 9, 10, 11}, {6, 7, 8, 9, 10}}};
    for (const auto& [direction, first, next] : cases) {
        cells.clear();
        const auto page = pageOf(12, {.limit = 45, .simultaniousLoad = 5});
        page->load(direction);
        EXPECT_EQ(page->loadState(), ListPage::STATE_LOADING);
        EXPECT_THAT(loading(), ElementsAreArray(first));

        // The cell that is seen first in this direction, and so the first one to get a slot.
        const std::size_t firstAnswer = direction == ListPage::LOAD_DOWN ? 0 : 11;
        cells[firstAnswer]->answer();
        EXPECT_THAT(loading(), ElementsAreArray(next));
        // One answer can start another load, so the cells are passed over again until none is
        // loading. Each round answers at least one of the 11 cells left, so 12 rounds are enough,
        // and the bound ends the test if the page never finishes.
        for (int round = 0; round < 12 && !loading().empty(); ++round) {
            for (const auto& cell : cells) {
                if (cell->loadingState() == ListRenderer::STATE_LOADING) cell->answer();
            }
        }
        EXPECT_EQ(page->loadState(), ListPage::STATE_LOADED);
    }
}

TEST_F(ListPages, EveryLoadGivesItsSlotBackAndOnlyALoadingPageBecomesLoaded) {
    const auto page = pageOf(6, {.simultaniousLoad = 2});
    page->load();
    // A load that is stopped frees its slot as an answer does: cell 2 starts beside cell 1.
    cells[0]->stopLoading();
    EXPECT_THAT(loading(), ElementsAre(1, 2));

    page->unload();
    EXPECT_EQ(page->loadState(), ListPage::STATE_UNLOADED);
    EXPECT_TRUE(loading().empty());
    // Even a cell that answers late, against its contract, loads nothing more.
    cells[1]->dispatch(COMPLETE);
    cells[3]->dispatch(COMPLETE);
    EXPECT_EQ(page->loadState(), ListPage::STATE_UNLOADED);
    EXPECT_TRUE(loading().empty());

    // With the slots counted correctly through all of this, exactly two cells load again, from the
    // first one on. A late answer that had freed a slot twice would show up here as a third.
    page->load();
    EXPECT_THAT(loading(), ElementsAre(0, 1));
    EXPECT_EQ(cells[0]->unloads, 1);
}

TEST_F(ListPages, CellsThatHaveTheirContentLoadWithinTheCallAndTheWholePageAtOnce) {
    // The cells are not slow, so all 40 finish inside load() without a frame passing, and the
    // limit of three at a time holds nothing back.
    const auto page = pageOf(40, {.limit = 45, .simultaniousLoad = 3}, false);
    page->load();
    EXPECT_EQ(page->loadState(), ListPage::STATE_LOADED);
    EXPECT_EQ(started().size(), 40u);
}

TEST_F(ListPages, TheSpinnerShowsOnlyForALoadThatTakesLongerThanATenthOfASecond) {
    // Makes setLoading callable from the test, which plays the part of the cell's own loading
    // code.
    class SpinningCell : public TagCell {
    public:
        using TagCell::setLoading;
        using TagCell::TagCell;
    };
    const auto cell = std::make_shared<SpinningCell>(std::make_shared<Tag>(), 0, 150, 150);
    parent->addChild(cell->displayObject());
    test::Driver driver(shell);

    cell->setLoading(true);
    // Just under the tenth of a second. The full second after setLoading(false) shows that the
    // pending spinner was called off and not merely late.
    shell.advance(90ms);
    cell->setLoading(false);
    shell.advance(1s);
    driver.absent(test::Target::image("general-preloader-big"));

    cell->setLoading(true);
    shell.advance(110ms);
    const Rect spinner = driver.rectOf(test::Target::image("general-preloader-big"));
    // The middle of a cell 150 wide, with a spinner of at most half its width.
    EXPECT_NEAR(spinner.center().x, 75, 1);
    EXPECT_LE(spinner.width, 75);
    // Destroyed while its spinner shows, the cell has to take the spinner with it.
    cell->destroy();
    driver.absent(test::Target::image("general-preloader-big"));
}

}  // namespace
}  // namespace varnelt::ui
