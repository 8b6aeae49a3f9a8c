/*
 * Builds overlay grids from test tiles and checks how they break into pages, where a leading tile
 * goes and how many pictures load together. The fixture puts a list in an editor frame and starts
 * its loading; each Tile then reports to the log through a global pointer and either fails inside
 * the call or leaves its callback there. A test plays the picture source by calling a held
 * callback. The pointer is set only while a fixture lives, so no Tile may load outside that time.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "editor/overlays/overlays_panel.h"
#include "editor_frame.h"
#include "ui/list/thumbnail_renderer.h"

namespace varnelt::editor {
namespace {

/// What the tiles asked for, and what became of it.
struct TileLog {
    int loads = 0;
    // Kept in order of request. Until its callback is called, a tile holds one of the five loading
    // places.
    std::vector<Callback<Result<BitmapData>>> waiting;
};
TileLog* tileLog = nullptr;

struct Item {
    bool fails = false;
};

/// A tile whose picture comes when the test says; an item marked to fail gets an error at once.
class Tile : public ui::ThumbnailRenderer {
public:
    Tile(ui::ListItem item, int index, int width, int height)
        : ThumbnailRenderer(std::move(item), index, width, height) {}

protected:
    void loadPicture(Callback<Result<BitmapData>> done) override {
        // Counted before the check for failure, so a request that fails at once is in the total
        // too.
        ++tileLog->loads;
        const auto item = getData().as<Item>();
        if (item && item->fails) return done(Error{ErrorCode::Invalid, "no icon"});
        tileLog->waiting.push_back(std::move(done));
    }
};

/// The tile that leads the grid: it has no item.
class Leader : public ui::ThumbnailRenderer {
public:
    Leader(ui::ListItem item, int index, int width, int height)
        : ThumbnailRenderer(std::move(item), index, width, height) {}

protected:
    // Answers inside the call and leaves the log alone, so a leading tile neither adds to the
    // count nor waits for the test.
    void loadPicture(Callback<Result<BitmapData>> done) override { done(BitmapData::opaque(4, 4, 0).orEmpty()); }
};

class OverlaysGrid : public testing::Test {
protected:
    OverlaysGrid() { tileLog = &log; }
    ~OverlaysGrid() override { tileLog = nullptr; }

    std::shared_ptr<VerticalOverlaysList> grid(std::vector<std::shared_ptr<Item>> items, bool led,
                                               double height = 2000) {
        auto list =
            ui::make<VerticalOverlaysList>(ui::VerticalList::renderer<Tile>(), 700, height, SIDE,
                                           led ? ui::VerticalList::renderer<Leader>() : ui::VerticalList::Renderer{});
        list->setData(ui::listModelOf(items));
        frame.root->addView(list);
        list->load();
        return list;
    }
    static std::vector<std::shared_ptr<Item>> items(int count, int failing = 0) {
        std::vector<std::shared_ptr<Item>> made;
        // The failing items come first: with 8 and 5, items 0 to 4 fail and 5 to 7 wait.
        for (int i = 0; i < count; ++i) made.push_back(std::make_shared<Item>(Item{i < failing}));
        return made;
    }

    static constexpr int SIDE = 130;
    test::EditorFrame frame;
    TileLog log;
};

TEST_F(OverlaysGrid, FiveRowsFillAPageAndTheNextStartsTenPixelsLower) {
    // 700 / 130: five columns.
    const auto full = grid(items(25), false);
    EXPECT_EQ(full->pages().size(), 1u);

    const auto more = grid(items(26), false);
    ASSERT_EQ(more->pages().size(), 2u);
    const auto& first = *more->pages()[0];
    // The gap is measured from the first page's bottom edge, then cut to a whole pixel as the list
    // does.
    EXPECT_EQ(more->pages()[1]->y(), int(first.y() + first.height() + dp(10)));

    EXPECT_TRUE(grid({}, false)->pages().empty());
}

TEST_F(OverlaysGrid, ALeadingTileWithoutAnItemComesFirstAndTheItemsCountFromOne) {
    const auto list = grid(items(3), true);
    const auto& cells = list->pages().front()->items();
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_FALSE(cells[0]->getData());
    EXPECT_TRUE(std::dynamic_pointer_cast<Leader>(cells[0]));
    EXPECT_EQ(cells[1]->index(), 1);
    EXPECT_EQ(cells[3]->index(), 3);
    EXPECT_GT(cells[1]->x(), cells[0]->x());
}

TEST_F(OverlaysGrid, AtMostFiveTilesLoadAtOnceAndAFailedIconGivesItsPlaceUp) {
    grid(items(8), false);
    EXPECT_EQ(log.loads, 5);
    log.waiting.front()(BitmapData::opaque(4, 4, 0).orEmpty());
    EXPECT_EQ(log.loads, 6);

    // Drops the unanswered callbacks and sets the count to zero, so the total below is the second
    // grid's alone: 5 failures plus 3 held loads. Had the failures kept their places, it would
    // stop at 5.
    log = {};
    // The first five fail: the three after them load all the same.
    grid(items(8, 5), false);
    EXPECT_EQ(log.loads, 8);
}

}  // namespace
}  // namespace varnelt::editor
