/*
 * Fills a grid with thumbnails of which the first six cannot be decoded, and checks that the
 * others show their pictures all the same and that the page still finishes loading.
 */
#include "ui/list/thumbnail_renderer.h"

#include <gtest/gtest.h>

#include "support/driver.h"
#include "support/ui/test_shell.h"
#include "ui/list/list_cells.h"

namespace varnelt::ui {
namespace {

using fixture::Grid;
using fixture::PictureCell;

/// A picture of a disc, in a colour of its own.
Bytes discPng(int hue) {
    BitmapData picture = *BitmapData::opaque(160, 120, 0x303030);
    const auto disc = std::make_shared<Shape>();
    // Red and green run from 0x40 to 0xFF, so each fits its byte and stands out from the dark
    // ground. For hue 6, red is 64 + 222 % 192 = 94 and green 64 + 426 % 192 = 106.
    const Color colour = Color(0x40 + hue * 37 % 0xC0) << 16 | Color(0x40 + hue * 71 % 0xC0) << 8 | 0xC0;
    disc->graphics().drawCircle({80, 60}, 50, SolidPaint{colour});
    picture.draw(*disc);
    return *encodePng(picture);
}

TEST(ThumbnailCells, DamagedThumbnailsAtTheTopKeepNoneOfTheOthersFromShowing) {
    test::TestShell shell;
    ListModel items;
    for (int i = 0; i < 30; ++i) items.emplace_back(std::make_shared<Bytes>(i < 6 ? toBytes("damaged") : discPng(i)));
    const auto grid = make<Grid>(VerticalList::renderer<PictureCell>(), 720, 1280, 3, 236, 6);
    grid->setData(items);
    shell.show(grid)->load();
    shell.settle();

    const auto& cells = grid->pages().at(0)->items();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Exactly the first six stay without a picture; the index is printed with a failure.
        EXPECT_EQ(static_cast<PictureCell&>(*cells[i]).hasPicture(), i >= 6) << i;
    }
    // A cell that fails counts as finished too: the page is loaded and no spinner is left turning.
    EXPECT_EQ(grid->pages()[0]->loadState(), ListPage::STATE_LOADED);
    test::Driver(shell).absent(test::Target::image("general-preloader-big"));
}

}  // namespace
}  // namespace varnelt::ui
