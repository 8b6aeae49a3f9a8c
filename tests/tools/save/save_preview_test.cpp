/*
 * Checks the save preview in a test shell: how it fits a picture to the stage, when its strip
 * shows and what a cancel takes down. The fixture counts the notifications sent for taps on the
 * picture, while a driver does the tapping and looks for what is on the stage. The cancel test
 * also registers the save rows and two mediators, because a cancel arrives through the facade.
 */
#include "tools/save/save_preview.h"

#include <gtest/gtest.h>

#include "context/context.h"
#include "support/driver.h"
#include "support/ui/test_shell.h"
#include "tools/save/save_command.h"
#include "tools/save/save_menu.h"
#include "ui/view/image_view.h"

namespace varnelt::tools {
namespace {

using test::Target;

class SavePreview : public testing::Test {
protected:
    SavePreview() {
        shell.facade().addEventListener(SAVE_DIALOG_PREVIEW_IMAGE_TAP.event, shell.pending([this] { ++taps; }));
    }
    std::shared_ptr<ui::ImageView> picture(int width, int height) {
        return ui::make<ui::ImageView>(*BitmapData::opaque(width, height, 0xFF3060A0));
    }

    test::TestShell shell;
    test::Driver driver{shell};
    int taps = 0;
};

TEST_F(SavePreview, APictureIsShrunkToFitTheStageAndCentredButNeverEnlarged) {
    const double width = stage().stageWidth();
    const double height = stage().stageHeight();
    struct Case {
        int width, height;
        Size shown;
    };
    // The first case is bound by the stage's width, so 4000 by 1000 is a quarter as high as it is
    // wide. The second is bound by the height, and 1000 by 8000 becomes an eighth as wide. The
    // third fits already and keeps its size.
    for (const Case& fit :
         {Case{4000, 1000, {width, width / 4}}, Case{1000, 8000, {height / 8, height}}, Case{100, 50, {100, 50}}}) {
        const auto shown = picture(fit.width, fit.height);
        const auto preview = shell.show(ui::make<SaveDialogPreview>(shown, "7"));
        const Rect rect = shown->boundsIn(stage());
        EXPECT_NEAR(rect.width, fit.shown.width, 1) << fit.width;
        EXPECT_NEAR(rect.height, fit.shown.height, 1) << fit.width;
        EXPECT_NEAR(rect.x + rect.width / 2, width / 2, 1) << fit.width;
        EXPECT_NEAR(rect.y + rect.height / 2, height / 2, 1) << fit.width;
        EXPECT_EQ(preview->gid(), "7");
        preview->close();
    }
}

TEST_F(SavePreview, ATapOnThePictureTogglesTheStripAndCloseTakesItAwayForGood) {
    const auto shown = picture(400, 300);
    const auto preview = shell.show(ui::make<SaveDialogPreview>(shown, "7"));
    ASSERT_TRUE(preview->stripShown());
    driver.see(std::string(SaveDialogPreview::TIP));
    const Rect close = driver.rectOf(Target::image("gallery/large-close-button"));
    // The strip lies along the bottom of the stage, with the button 20 dp in from the right and 20
    // dp below the strip's top.
    EXPECT_NEAR(close.x + close.width, stage().stageWidth() - dp(20), 1);
    EXPECT_NEAR(close.y, stage().stageHeight() - dp(SaveDialogPreview::STRIP_HEIGHT) + dp(20), 1);

    driver.tap(*shown);
    EXPECT_FALSE(preview->stripShown());
    driver.absent(std::string(SaveDialogPreview::TIP));
    driver.tap(*shown);
    EXPECT_TRUE(preview->stripShown());
    EXPECT_EQ(taps, 2);

    driver.tap(Target::image("gallery/large-close-button"));
    // A tap on the button must not count as one on the picture beneath.
    EXPECT_EQ(taps, 2);
    driver.absent(std::string(SaveDialogPreview::TIP));
    // The picture still reports its tap after the close, but the strip no longer comes back.
    driver.tap(*shown);
    EXPECT_FALSE(preview->stripShown());
    EXPECT_EQ(taps, 3);
}

TEST_F(SavePreview, InLandscapeThereIsNoStrip) {
    // Turned before the preview is made, so the strip is absent from the start.
    shell.turnTo(Orientation::Landscape);
    const auto preview = shell.show(ui::make<SaveDialogPreview>(picture(400, 300), "7"));
    EXPECT_FALSE(preview->stripShown());
    driver.absent(std::string(SaveDialogPreview::TIP));
}

TEST_F(SavePreview, CancelRemovesBothMediatorsAndOnlyTheSaveScreenIsDestroyed) {
    registerSave(shell.facade());
    const auto screen = shell.show(ui::make<ui::View>());
    const auto preview = shell.show(ui::make<SaveDialogPreview>(picture(400, 300), "7"));
    shell.facade().registerMediator(std::make_shared<SaveMediator>(screen));
    shell.facade().registerMediator(std::make_shared<SavePreviewMediator>(preview));

    shell.facade().sendNotification(SAVE_DIALOG_PREVIEW_CANCEL);
    EXPECT_FALSE(shell.facade().hasMediator(SaveMediator::NAME));
    EXPECT_FALSE(shell.facade().hasMediator(SavePreviewMediator::NAME));
    EXPECT_TRUE(screen->isDestroyed());
    // The preview is merely taken off its parent. The test's own shared pointers let both views be
    // examined after their mediators are gone.
    EXPECT_FALSE(preview->isDestroyed());
    EXPECT_FALSE(preview->parent());
}

}  // namespace
}  // namespace varnelt::tools
