/*
 * Plays a user's taps and drags against the running app and checks what the gallery then shows:
 * the help pages, picking a photo on a desktop, going back from the template chooser, and tapping
 * while a screen opens. The tests go through the shared driver, which normally settles after a
 * step. Where a passing state matters, a test turns that off, looks or taps, then turns it on
 * again and settles before its remaining checks.
 */
#include <gtest/gtest.h>

#include "catalog/content/memes.h"
#include "gallery/choosers/select_template.h"
#include "gallery/help/help_view.h"
#include "gallery/root/gallery_root.h"
#include "platform/image/codecs.h"
#include "platform/storage/file_system.h"
#include "support/app/app_test.h"
#include "ui/view/zooming_panel.h"

namespace varnelt::test {
namespace {

using GalleryJourney = AppTest;

/// Across the middle of the screen, at an even speed.
void swipe(Driver& driver, double from, double to, Duration duration) {
    driver.drag(Point{from, 700}, {to, 700}, duration);
}

TEST_F(GalleryJourney, HelpHasElevenPagesThatTurnOneAtATime) {
    start();
    driver().tap("skip");
    driver().tap("HELP");
    const auto help = driver().all<gallery::HelpView>().at(0);
    EXPECT_EQ(help->currentIndex(), 0);

    swipe(driver(), 400, 300, 1500ms);  // Slow and short: it springs back.
    EXPECT_EQ(help->currentIndex(), 0);
    // 220 units in 80 ms, about 2.75 per ms, against 100 in 1500 ms, about 0.07 per ms, for the
    // drag above.
    swipe(driver(), 600, 380, 80ms);  // A flick.
    EXPECT_EQ(help->currentIndex(), 1);
    driver().tap(Point{360, 700});
    EXPECT_EQ(help->currentIndex(), 1);
    // From index 1, nine flicks reach index 10; the other three show that the last page holds.
    for (int page = 0; page < 12; ++page) swipe(driver(), 700, 20, 80ms);
    EXPECT_EQ(help->currentIndex(), 10);

    driver().tap(Target::image("gallery/close_help_button"));
    driver().absent(Target::view("HelpView"));
    driver().see("TAKE A SHOT");
}

TEST_F(GalleryJourney, OnADesktopTheLibraryIsAFileDialogOfPicturesWithoutALoadingBox) {
    options.device = DESKTOP;
    start();
    driver().tap("skip");
    const Path photo = home() / "photo.png";
    ASSERT_TRUE(files().writeAtomically(photo, *encodePng(BitmapData::opaque(300, 200, 0x44AA44).orEmpty())));
    driver().tap("MY PHOTO GALLERY");
    const auto& requests = run().fakes().picker->requests;
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().filter.description, "Images: (*.jpeg, *.jpg, *.png)");
    EXPECT_EQ(requests.back().filter.patterns, (std::vector<std::string>{"*.jpeg", "*.jpg", "*.png"}));

    // With settling on, a loading box could come and go before the check, and its absence would
    // prove nothing.
    driver().setAutoSettle(false);
    driver().pick(photo);
    driver().absent("Loading image");
    driver().setAutoSettle(true);
    driver().settle();
    driver().see("Imported Image");
}

TEST_F(GalleryJourney, BackFromTheChooserBringsCreateAndTheMenuBack) {
    start();
    driver().tap("skip");
    const std::string sample = facade().retrieveProxy<catalog::MemesAssetsProxy>()->all().at(0)->name();
    driver().tap(sample);
    driver().absent("MY STUFF");
    driver().tap(Target::view("ArrowButton"));
    driver().see("MY STUFF");
    driver().see(sample);
    // The chooser must be unregistered too, not merely out of sight.
    EXPECT_FALSE(facade().hasMediator(gallery::SelectTemplateMediator::NAME));
}

TEST_F(GalleryJourney, ATapOnTheTopMenuWhileAScreenZoomsOpenDoesNotReachTheScreenUnderIt) {
    struct Opening {
        std::vector<std::string> taps;
        std::string screen;
    };
    for (const Opening& opening :
         {Opening{{"HELP"}, "HelpView"}, Opening{{"MY STUFF", "CUTOUTS", "Cutout 1"}, "CutoutsPreviewView"}}) {
        SCOPED_TRACE(opening.screen);
        restart();
        if (driver().sees("skip")) driver().tap("skip");
        // Stops one short, as the last tap is made below without settling: none here for HELP, two
        // for the cutout. Writing the bound as tap + 1 also keeps an empty list from wrapping
        // around.
        for (std::size_t tap = 0; tap + 1 < opening.taps.size(); ++tap) driver().tap(opening.taps[tap]);

        driver().setAutoSettle(false);
        driver().tap(opening.taps.back());
        driver().wait(50ms);
        driver().tap("CREATE");  // Still in sight beside the growing picture.
        driver().setAutoSettle(true);
        driver().settle();

        // Not a new CREATE screen laid over it.
        const auto& shown = driver().find<gallery::GalleryView>()->displayChildren();
        // Calling back() on an empty list is undefined, so the test must stop here.
        ASSERT_FALSE(shown.empty());
        EXPECT_TRUE(dynamic_cast<ui::ZoomingPanel*>(shown.back().get()));
        driver().see(Target::view(opening.screen));
        driver().back();
        driver().absent(Target::view(opening.screen));
        driver().tap("CREATE");  // Nothing is left to hold the taps once it has gone.
        driver().see("TAKE A SHOT");
    }
}

}  // namespace
}  // namespace varnelt::test
