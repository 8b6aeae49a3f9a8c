/*
 * Lays out plain boxes in rows and columns and compares where they end up, with the free space
 * worked out by hand.
 */
#include "ui/layout/line_layout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "context/drawing/draw.h"
#include "support/test_runtime.h"

namespace varnelt::ui {
namespace {

using testing::ElementsAre;

class Layouts : public testing::Test {
protected:
    // Keeps each box in `boxes` in the order added, which is the order of the expected positions,
    // and lays out once at the end.
    void fill(LineLayout& layout, std::initializer_list<Size> sizes) {
        for (const Size size : sizes) {
            layout.add(boxes.emplace_back(context::DrawSprite::drawRect({0, 0, size.width, size.height})));
        }
        layout.layout();
    }
    std::vector<Point> takePositions() {
        std::vector<Point> positions;
        // Empties `boxes`, so the next `fill` starts afresh.
        for (const auto& box : std::exchange(boxes, {})) positions.push_back(box->position());
        return positions;
    }

    test::TestRuntime run;
    std::vector<std::shared_ptr<Sprite>> boxes;
};

TEST_F(Layouts, ARowSharesOutItsFreeSpace) {
    HLayout tight(400, true);
    fill(tight, {{100, 40}, {100, 25}, {100, 40}});
    // The boxes use 300 of 400, and the free 100 makes two gaps of 50. The lower box is centred:
    // (40 - 25) / 2 = 7.5, cut to 7.
    EXPECT_THAT(takePositions(), ElementsAre(Point{0, 0}, Point{150, 7}, Point{300, 0}));

    HLayout spread(400, false, true);
    fill(spread, {{100, 40}, {100, 25}, {100, 40}});
    // Here the ends get a share too: four parts of 25.
    EXPECT_THAT(takePositions(), ElementsAre(Point{25, 0}, Point{150, 0}, Point{275, 0}));

    HLayout single(400);
    fill(single, {{100, 40}});
    single.setX(5);
    EXPECT_THAT(takePositions(), ElementsAre(Point{5, 0}));
}

TEST_F(Layouts, ANestedColumnFollowsItsRow) {
    VLayout column(300, true);
    fill(column, {{60, 50}, {20, 50}, {60, 100}});
    HLayout row(400, true);
    fill(row, {{100, 100}});
    row.add(column);
    row.setY(10);
    // The column's free 100 makes gaps of 50, and it starts at 400 - 60 = 340. The row's own box
    // is centred against the column's 300: (300 - 100) / 2 + 10 = 110.
    EXPECT_THAT(takePositions(), ElementsAre(Point{340, 10}, Point{360, 110}, Point{340, 210}, Point{0, 110}));
}

}  // namespace
}  // namespace varnelt::ui
