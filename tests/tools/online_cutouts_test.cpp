/*
 * Runs the online cutout gallery inside the started app and checks what is listed, stored and
 * placed, and what the user reads when the connection fails. The fixture opens a picture first and
 * then the gallery in its editor; the tests tap by visible text and look at the mediators, the
 * catalog and the files. A server's special answers have to be set before the gallery is opened,
 * since opening it already asks for the listing.
 */
#include "tools/online/online_cutouts.h"

#include <gtest/gtest.h>

#include <fstream>

#include "catalog/config.h"
#include "catalog/lists/list_proxies.h"
#include "document/editor_proxy.h"
#include "document/template_proxy.h"
#include "editor/menu/main_menu_mediator.h"
#include "platform/net/network_http_client.h"
#include "support/app/app_test.h"
#include "support/online/gallery_server.h"
#include "support/online/online_world.h"
#include "ui/dialogs/dialogs.h"

namespace varnelt::test {
namespace {

using tools::CutoutOnlineMediator;
using tools::OnlineCutoutBigMediator;

/// The editor open on a blank picture, and the online cutout gallery in it.
class CutoutGallery : public AppTest {
protected:
    void openGallery() {
        start();
        // The screen with this button may or may not come up, so it is tapped only if it is there.
        if (driver().sees("skip")) driver().tap("skip");
        facade().sendNotification(document::INIT_EDITOR, {.background = *BitmapData::opaque(900, 1200, 0x203040),
                                                          .extension = "jpg",
                                                          .type = catalog::ZeVevuzType::PHOTO});
        // The gallery opens inside the editor, so the editor has to be ready before the next
        // notification.
        driver().settle();
        facade().sendNotification(mvc::Notification<>{"CutoutsPanelAddMore"});
        driver().settle();
    }

    // Empty both when the menu has no mediator and when the menu has no current type.
    std::optional<int> menuType() {
        const auto bar = facade().retrieveMediator<editor::MainMenuMediator>();
        return bar ? bar->currentType() : std::nullopt;
    }
    bool hasCutout(const std::string& gid) {
        return facade().retrieveProxy<catalog::CutoutListProxy>()->hasCutout(gid);
    }
    // Looks through the pages that the grid holds now and passes over cells without an entry. The
    // gallery has to be open, since its mediator is used unchecked; an id that is not listed gives
    // null.
    std::shared_ptr<tools::OnlineCutoutRenderer> cellOf(const std::string& id) {
        const auto& content = *facade().retrieveMediator<CutoutOnlineMediator>()->view().content();
        for (const auto& page : content.grid()->pages()) {
            for (const auto& cell : page->items()) {
                auto online = std::dynamic_pointer_cast<tools::OnlineCutoutRenderer>(cell);
                if (online && online->entry() && online->entry()->id == id) return online;
            }
        }
        return nullptr;
    }
    std::size_t layers() { return facade().retrieveProxy<document::TemplateProxy>()->document()->layers.size(); }
};

/// Its settings pointing at the test server.
class OnlineCutouts : public CutoutGallery {
protected:
    // The app itself starts in openGallery(), so the settings already point at the server when it
    // does.
    void SetUp() override { pointAt(server, home(), options); }

    GalleryServer server;
};

TEST_F(OnlineCutouts, ImportAndSaveStoresTheCutoutUnderItsIdAndPlacesIt) {
    openGallery();
    EXPECT_EQ(menuType(), editor::MainMenuView::TYPE_CUTOUT_ADD_MORE);
    driver().see("UGC ONLINE GALLERY");
    driver().tap("Asset 3001");
    driver().see("IMPORT & SAVE");
    ASSERT_TRUE(facade().hasMediator(OnlineCutoutBigMediator::NAME));
    // Counted before the import, so that the check does not depend on how many layers a blank
    // picture starts with.
    const std::size_t before = layers();

    driver().tap("IMPORT & SAVE");
    EXPECT_FALSE(facade().hasMediator(OnlineCutoutBigMediator::NAME));
    EXPECT_FALSE(facade().hasMediator(CutoutOnlineMediator::NAME));
    EXPECT_TRUE(hasCutout("3001"));
    EXPECT_TRUE(std::filesystem::exists(*catalog::Config::resolveCutout("3001")));
    EXPECT_TRUE(std::filesystem::exists(*catalog::Config::resolveCutoutIcon("3001")));
    EXPECT_EQ(layers(), before + 1);
    EXPECT_EQ(menuType(), editor::MainMenuView::TYPE_MAIN);
}

TEST_F(OnlineCutouts, SaveAndContinueBadgesTheCellWhichThenTakesNoTap) {
    openGallery();
    driver().tap("Asset 3002");
    driver().tap("SAVE & CONTINUE BROWSING");
    EXPECT_TRUE(hasCutout("3002"));
    EXPECT_FALSE(facade().hasMediator(OnlineCutoutBigMediator::NAME));
    // The test has to stop here if the gallery is gone, since cellOf() needs its mediator.
    ASSERT_TRUE(facade().hasMediator(CutoutOnlineMediator::NAME));
    ASSERT_TRUE(cellOf("3002"));
    EXPECT_TRUE(cellOf("3002")->hasBadge());
    driver().see("downloaded");

    driver().tap("Asset 3002");
    EXPECT_FALSE(facade().hasMediator(OnlineCutoutBigMediator::NAME));
    EXPECT_FALSE(ui::loadingBox().visible());

    // Back closes the gallery, as the arrow does.
    driver().back();
    EXPECT_FALSE(facade().hasMediator(CutoutOnlineMediator::NAME));
}

// The listing's connection closes halfway through it: the gallery says that it could not be reached, and a tap on the
// marked filter asks again.
TEST_F(OnlineCutouts, AListingCutOffSaysSoAndTheMarkedFilterAsksAgain) {
    bool cut = true;
    // The flag is captured by reference, so clearing it later brings back the usual answers
    // without a new twist. Other paths are answered as usual throughout.
    server.setTwist([&cut](const GalleryServer::Heard& heard) -> std::optional<GalleryServer::Reply> {
        if (!cut || heard.path != "/api/v1/online_galleries/3") return std::nullopt;
        // The listing stands behind 4000 spaces, so the first half of the body is all blanks. Read
        // whole, it would be a valid empty listing, which is why the test also checks that no
        // empty result is claimed.
        return GalleryServer::Reply{.body = std::string(4000, ' ') + R"({"meta":{"current_page":1},"assets":[]})",
                                    .cutOff = true};
    });
    openGallery();
    driver().see("The gallery could not be reached. Pull down or tap a filter to try again.");
    driver().absent("No results");
    driver().absent("Asset 3001");
    cut = false;
    driver().tap("Featured");
    driver().see("Asset 3001");
    driver().absent("The gallery could not be reached. Pull down or tap a filter to try again.");
}

TEST_F(OnlineCutouts, AnIdThatWouldNameAnotherCutoutsFileIsNotListedAndABadPictureStoresNothing) {
    server.setTwist([](const GalleryServer::Heard& heard) -> std::optional<GalleryServer::Reply> {
        // Just the first page of this listing is replaced; other requests fall through to the
        // server's usual answers.
        if (heard.path == "/api/v1/online_galleries/3" && heard.param("page") == "1") {
            return GalleryServer::Reply{200, R"({"meta":{"current_page":1},"assets":[
                {"id":"7_t","name":"Clash","original":"c/original","thumb":"/thumbs/7.png","preview":"/previews/7.png"},
                {"id":"8","name":"Html","original":"html/original","thumb":"/thumbs/8.png","preview":"/previews/8.png"}]})"};
        }
        // The status is 200, so the refusal has to come from the content and not from a failed
        // request.
        if (heard.path.ends_with("html/original")) return GalleryServer::Reply{200, "<html></html>", "text/html"};
        return std::nullopt;
    });
    openGallery();
    // "7_t" would be the icon of cutout "7": it is not offered, rather than failing after its download.
    driver().see("Html");
    driver().absent("Clash");
    EXPECT_FALSE(cellOf("7_t"));
    driver().tap("Html");
    driver().tap("IMPORT & SAVE");
    driver().see("There was an error while trying to download.");
    driver().tap("Close");
    EXPECT_FALSE(ui::loadingBox().visible());
    // The preview stays open after the error, so the user is back where the import was started.
    EXPECT_TRUE(facade().hasMediator(OnlineCutoutBigMediator::NAME));
    driver().back();
    EXPECT_FALSE(hasCutout("7_t"));
    EXPECT_FALSE(hasCutout("8"));
    EXPECT_FALSE(std::filesystem::exists(*catalog::Config::resolveCutout("8")));
}

using UntrustedCutouts = OnAnUntrustedServer<CutoutGallery>;

TEST_F(UntrustedCutouts, SayWhichSecureConnectionWasRefused) {
    openGallery();
    driver().see("The secure connection to " + server->root() +
                 " was refused for its certificate. Pull down or tap a filter to try again.");
    driver().absent("The gallery could not be reached. Pull down or tap a filter to try again.");
    driver().check();
    // The connection is refused while it is being set up, so no request ever reaches the server.
    EXPECT_TRUE(server->heard().empty());
}

}  // namespace
}  // namespace varnelt::test
