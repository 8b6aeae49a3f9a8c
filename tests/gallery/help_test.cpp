/*
 * Plays through the first-run news, the help screen and the rate box in the running app, tapping
 * what is on show and then checking what is seen, where it stands and which mediators the facade
 * holds. A test calls `start` first and closes the news with "skip" before it can reach the
 * gallery's own buttons. State stored by one run carries over a `restart`, which the tests of the
 * first run and of the store address build on. The last test runs a tile player by itself and
 * takes from the app no more than its clock.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "catalog/rate_box_proxy.h"
#include "gallery/help/help_view.h"
#include "gallery/help/rate_box.h"
#include "gallery/help/whats_new.h"
#include "gallery/previews/preview_pager.h"
#include "support/app/app_test.h"

namespace varnelt::test {
namespace {

using gallery::HelpMediator;
using gallery::RateBoxMediator;

using Help = AppTest;

TEST_F(Help, TheNewsShowOnTheFirstRunOnlyAndCloseFromAnyPage) {
    start();
    driver().see("skip");
    driver().tap("next");
    driver().tap("skip");
    driver().absent("skip");
    driver().see("TAKE A SHOT");
    // What the first run stored outlives the restart, so the news must not come back.
    restart();
    driver().absent("skip");
    driver().absent("next");
}

TEST_F(Help, TheNewsLieOnWhiteAndOnceClosedStayHiddenWhereTheyWere) {
    start();
    const auto news = driver().find<gallery::WhatsNewView>();
    const Rect area = driver().rectOf(Target::view("WhatsNewView"));
    // Dragged beyond the first page, the pages show white beside them, not the screen beneath.
    driver().press(Target::image("help/new_what's_new_01"));
    // The pointer stays down while it moves right, which uncovers a strip at the left edge. The
    // pixel a tenth of the way across lies in that strip and must be opaque white before the
    // release lets the page go back.
    driver().move({area.x + area.width * 0.9, area.center().y});
    driver().move({area.x + area.width * 0.95, area.center().y});
    EXPECT_EQ(driver().picture().pixel(int(area.x + area.width * 0.1), int(area.center().y)), 0xFFFFFFFFu);
    driver().release();

    int completed = 0;
    Scope listening;
    news->addEventListener(COMPLETE, listening.pending([&] { ++completed; }));
    driver().tap("skip");
    driver().settle();
    EXPECT_EQ(completed, 1);
    // Closing hides the view but keeps it alive and attached to its parent, so `news` can still be
    // asked about its state here.
    EXPECT_FALSE(news->isDestroyed());
    EXPECT_FALSE(news->visible());
    EXPECT_TRUE(news->parent());
    driver().absent("skip");
    driver().see("TAKE A SHOT");
}

TEST_F(Help, NextReachesTheLastPageWhereOnlyOkRemains) {
    start();
    const double dotsLine = driver().rectOf(Target::view("PageDots")).center().y;
    EXPECT_NEAR(driver().rectOf("next").center().y, dotsLine, 1);
    // Five taps lead from the first page to the sixth, the last.
    for (int page = 1; page < 6; ++page) driver().tap("next");
    driver().see("OK GOT IT...");
    driver().absent("next");
    driver().absent("skip");
    // On the line of the dots, as "next" was.
    EXPECT_NEAR(driver().rectOf("OK GOT IT...").center().y, dotsLine, 1);
    driver().tap("OK GOT IT...");
    driver().absent("OK GOT IT...");
}

TEST_F(Help, TheNewsPicturesSitInTheMiddleOfThePageAndTheHelpPicturesAtItsTop) {
    start();
    const double height = driver().rectOf(Target::view("WhatsNewView")).height;
    const Rect news = driver().rectOf(Target::image("help/new_what's_new_01"));
    // Half the view's height serves as its middle, which holds because the view starts at the top
    // of the stage.
    EXPECT_NEAR(news.y + news.height / 2, height / 2, 1);
    driver().tap("skip");
    driver().tap("HELP");
    EXPECT_EQ(driver().rectOf(Target::image("help/pick_meme_style")).y, 0);
}

TEST_F(Help, HelpOpensOnceOverTheScreenAndTheBackKeyClosesOnlyIt) {
    start();
    driver().tap("skip");
    // With automatic settling on, the first tap would finish the opening before the second one
    // landed.
    driver().setAutoSettle(false);
    driver().tap("HELP");
    driver().tap("HELP");  // Still opening: it must not lay a second copy over the first.
    driver().setAutoSettle(true);
    driver().settle();
    EXPECT_EQ(driver().count(Target::view("HelpView")), 1);
    EXPECT_EQ(driver().count(Target::view("PageDots")), 1);
    EXPECT_TRUE(facade().hasMediator(HelpMediator::NAME));

    driver().back();
    EXPECT_FALSE(facade().hasMediator(HelpMediator::NAME));
    driver().absent(Target::view("HelpView"));
    driver().see("TAKE A SHOT");
}

TEST_F(Help, TheRateBoxComesEveryFifthTimeUntilNever) {
    start();
    driver().tap("skip");
    int shown = 0;
    // Ten calls bring the box twice, at the fifth and at the tenth. LATER closes it and leaves the
    // count running.
    for (int save = 0; save < 10; ++save) {
        gallery::showRateBoxWhenDue(facade());
        driver().settle();
        if (!facade().hasMediator(RateBoxMediator::NAME)) continue;
        ++shown;
        driver().tap("LATER");
        EXPECT_FALSE(facade().hasMediator(RateBoxMediator::NAME));
    }
    EXPECT_EQ(shown, 2);

    for (int save = 0; save < 5; ++save) gallery::showRateBoxWhenDue(facade());
    driver().settle();
    driver().tap("NEVER");
    // Ten calls would bring the box twice more if NEVER had not ended it.
    for (int save = 0; save < 10; ++save) gallery::showRateBoxWhenDue(facade());
    EXPECT_FALSE(facade().hasMediator(RateBoxMediator::NAME));
}

class RateBoxOnEveryDevice : public AppTest, public testing::WithParamInterface<DeviceProfile> {
protected:
    // The device has to be chosen before `start` launches the app, hence in the constructor.
    RateBoxOnEveryDevice() { options.device = GetParam(); }
};

TEST_P(RateBoxOnEveryDevice, ThePictureIsCentredWithTheButtonsStandingBelowIt) {
    start();
    driver().tap("skip");
    for (int save = 0; save < 5; ++save) gallery::showRateBoxWhenDue(facade());
    driver().settle();
    const Rect stage = driver().rectOf(Target::view("RateBoxView"));
    const Rect picture = driver().rectOf(Target::image("gallery/ratebox-image"));
    EXPECT_NEAR(picture.center().x, stage.center().x, 1);
    EXPECT_NEAR(picture.center().y, stage.center().y, 1);
    // The two grey buttons share a view name, so the index tells LATER (0) from NEVER (1).
    const Rect later = driver().rectOf(Target::view("RegularGreyButton", 0));
    const Rect never = driver().rectOf(Target::view("RegularGreyButton", 1));
    const Rect rate = driver().rectOf(Target::view("RegularButton"));
    for (const Rect& button : {later, never, rate}) EXPECT_NEAR(button.y, picture.bottom() + dp(30), 1);
    // The row as a whole is centred too.
    EXPECT_NEAR(later.x - stage.x, stage.right() - rate.right(), 1);

    // With no store page set up, RATE IT says so in a box of its own that fits the screen.
    driver().tap("RATE IT");
    driver().see(std::string(gallery::NO_STORE_PAGE));
    driver().check();
}

// The profile's name becomes part of the test's name, so it must be unique and hold nothing but
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Devices, RateBoxOnEveryDevice, testing::Values(PHONE, TABLET, DESKTOP),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Help, RateItOpensTheStoreAddressOfTheSettingsAndSaysSoWithoutOne) {
    const Path config = Folders::underHome(home()).config;
    std::filesystem::create_directories(config);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // app starts.
    std::ofstream(config / "services.ini") << "[store]\naddress = https://store.example/app\n";
    for (const bool withAddress : {true, false}) {
        if (!withAddress) {
            std::filesystem::remove(config / "services.ini");
            restart();
        }
        start();
        // The second pass may start with the news already seen, so "skip" is tapped if it shows.
        if (driver().sees("skip")) driver().tap("skip");
        for (int save = 0; save < 5; ++save) gallery::showRateBoxWhenDue(facade());
        driver().settle();
        // Links opened earlier are dropped, so that the comparison below covers this tap alone.
        run().fakes().launcher->links.clear();
        driver().tap("RATE IT");
        EXPECT_FALSE(facade().hasMediator(RateBoxMediator::NAME));
        EXPECT_EQ(run().fakes().launcher->links,
                  withAddress ? std::vector<std::string>{"https://store.example/app"} : std::vector<std::string>{});
        if (withAddress) {
            driver().absent(std::string(gallery::NO_STORE_PAGE));
        } else {
            driver().see(std::string(gallery::NO_STORE_PAGE));
            driver().tap("Close");
            driver().absent(std::string(gallery::NO_STORE_PAGE));
        }
    }
}

TEST_F(Help, ThePlayerKeepsToTheTenTilesOfItsSheet) {
    start();
    const BitmapData sheet = BitmapData::opaque(500, 200, 0x808080).orEmpty();
    // Each pair holds the frame count that the row states and the count that must play: 0 is
    // raised to 1, 3 stays 3, and 25 is cut to the sheet's 10.
    for (const auto& [rowSays, plays] : std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {3, 3}, {25, 10}}) {
        const auto player = ui::make<gallery::TilemapPlayer>(sheet.clone(), rowSays, 10);
        player->draw();
        EXPECT_EQ(player->frames(), plays) << rowSays;
        int highest = 0;
        // Three seconds in steps of 100 ms, looking after each step. The highest frame must be
        // exactly the last: 25 stated frames play as 10, so it reaches 9 and never goes past the
        // sheet.
        for (int tick = 0; tick < 30; ++tick) {
            run().advance(100ms);
            highest = std::max(highest, player->currentFrame());
        }
        EXPECT_EQ(highest, plays - 1) << rowSays;
        player->destroy();
    }
}

}  // namespace
}  // namespace varnelt::test
