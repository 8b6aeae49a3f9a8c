/*
 * Opens the editor with a photo on a device that the context reports as a small phone, then
 * switches through five edit panels by notification and measures the buttons each one shows. The
 * one callout-style tile of a panel is the yardstick for the small icon buttons beside it. The
 * fixture's constructor does the set-up, so the test begins with the editor open.
 */
#include <gtest/gtest.h>

#include "context/context.h"
#include "document/editor_proxy.h"
#include "editor/panels/secondary_menu_mediator.h"
#include "platform/display/stage.h"
#include "support/app/app_test.h"
#include "ui/buttons/icon_buttons.h"

namespace varnelt::tools {
namespace {

using editor::MenuPanelView;

/// A desktop counts as a small phone: its panels are lower, and so are their square buttons.
class EditPanelsOnASmallPhone : public test::AppTest {
protected:
    EditPanelsOnASmallPhone() {
        options.device = DESKTOP;
        if (driver().sees("skip")) driver().tap("skip");
        facade().sendNotification(document::INIT_EDITOR, {.background = *BitmapData::opaque(800, 1000, 0x203040),
                                                          .extension = "jpg",
                                                          .type = catalog::ZeVevuzType::PHOTO});
        driver().settle();
    }
};

TEST_F(EditPanelsOnASmallPhone, EveryButtonStandsWithinTheIconTilesHeightAndTheSquaresMatchIt) {
    ASSERT_TRUE(context::Context::instance().smallPhone());
    for (const int id : {MenuPanelView::EDIT_TEXT, MenuPanelView::EDIT_STAMP, MenuPanelView::EDIT_FRAME,
                         MenuPanelView::CALLOUTS_EDIT, MenuPanelView::EDIT_CUTOUT}) {
        facade().sendNotification(editor::SecondaryMenuMediator::SELECT_PANEL, {id});
        driver().settle();
        const auto panel = facade().retrieveMediator<editor::SecondaryMenuMediator>()->view().menuPanel().panel();
        ASSERT_TRUE(panel) << id;
        const auto tiles = driver().all<ui::CalloutStyleButton>();
        ASSERT_EQ(tiles.size(), 1u) << id;
        // Tile and buttons are both measured in stage coordinates, so they compare directly
        // whichever parents they have.
        const Rect tile = tiles.front()->boundsIn(stage());
        int squares = 0;
        for (const auto& button : driver().all<ui::SmallIconButton>()) {
            const Rect shown = button->boundsIn(stage());
            EXPECT_GE(shown.y, tile.y - 1) << id << " " << button->label();
            EXPECT_LE(shown.bottom(), tile.bottom() + 1) << id << " " << button->label();
            // Only a button taller than half the tile counts as a square. With a tile 100 high,
            // one of 60 must then measure 99 to 101, while one of 40 only has to stay inside.
            if (shown.height > tile.height / 2) {
                ++squares;
                EXPECT_NEAR(shown.width, tile.width, 1) << id << " " << button->label();
                EXPECT_NEAR(shown.height, tile.height, 1) << id << " " << button->label();
            }
        }
        // Without this, a panel that showed no square button would pass unmeasured.
        EXPECT_GE(squares, 1) << id;
    }
}

}  // namespace
}  // namespace varnelt::tools
