/*
 * Drives the whole app from the gallery's Instagram and Facebook buttons through login, album and
 * photo pickers to the template chooser or the crop step, and checks what is stored, shown and
 * closed on the way. Two fixtures differ in what is real: one sends the traffic to a test server
 * and plays the web view's redirect by hand, the other runs the browser logins against a loopback
 * listener with a fake network. Both change `options` before the app starts, since the services
 * are built from it. A test then taps, plays the browser's part, lets the app settle, and asks the
 * facade which mediators are left.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "document/editor_proxy.h"
#include "editor/crop/crop_step.h"
#include "gallery/choosers/select_template.h"
#include "gallery/help/rate_box.h"
#include "gallery/social/social_commands.h"
#include "platform/host/browser_social.h"
#include "platform/host/browser_web_view.h"
#include "platform/host/loopback_client.h"
#include "platform/host/redirect.h"
#include "platform/net/network_http_client.h"
#include "support/app/app_test.h"
#include "support/online/gallery_server.h"
#include "support/online/online_world.h"
#include "tools/cutouts/cutout_maker.h"
#include "tools/social/social_pickers.h"
#include "ui/dialogs/dialogs.h"

namespace varnelt::test {
namespace {

/// The whole app on a phone, its Instagram and Graph settings pointing at the test server over the real network. The
/// browser of the logins is the test, which follows the login page's redirect itself.
class SocialPhotos : public AppTest {
protected:
    void SetUp() override {
        // Runs before any start, so a test can still replace a fake or the device between SetUp
        // and startGallery.
        pointAt(server, home(), options);
        // The Graph over the wire, with the token that the login gave.
        options.fakes.social->graph = [this](const FakeSocial::GraphRequest& request) -> Result<std::string> {
            // A client for each request keeps the lambda free of state between calls. The token
            // travels in the Authorization header, not among the parameters.
            httplib::Client client(server.root());
            httplib::Params params(request.parameters.begin(), request.parameters.end());
            const auto answer = client.Get(request.path, params,
                                           {{"Authorization", std::string("Bearer ") + GalleryServer::FACEBOOK_TOKEN}},
                                           httplib::Progress());
            // No connection and any status but 200 come out as the same network error, so a test
            // cannot tell the two apart by the result.
            if (!answer || answer->status != 200) return Error{ErrorCode::Network, "The Graph refused"};
            return answer->body;
        };
    }

    void startGallery() {
        start();
        // The news box is not certain to be there, so it is skipped only when seen; left open, it
        // would lie over the gallery's buttons.
        if (driver().sees("skip")) driver().tap("skip");
    }

    std::shared_ptr<FakeWebView> loginPage() {
        // The fake holds the pages weakly. The result is null both when no page was ever opened
        // and when the app has already let go of the latest one, so a caller must know that a
        // login is showing.
        const auto& opened = options.fakes.webViews->opened;
        return opened.empty() ? nullptr : opened.back().lock();
    }
    /// Asks the server for the login page as a browser would, and goes where it redirects, fragment included.
    std::string redirectOfLogin() {
        // Needs a live login page that has loaded something. Cutting the server's root off the
        // address leaves the path and query that the client asks for.
        const std::string page = loginPage()->loads.back();
        httplib::Client client(server.root());
        const auto answer = client.Get(page.substr(server.root().size()));
        // Empty when the server does not answer or sends no Location header. The client does not
        // follow the redirect, so the address can be handed to the web view by `arrive`.
        return answer ? answer->get_header_value("Location") : std::string();
    }
    std::optional<std::string> storedInstagramToken() const {
        // The key is compared by its ending, so whatever stands before the name does not matter. A
        // key with an empty secret gives "", which differs from the nullopt of a key that was
        // never written.
        for (const auto& [key, secret] : options.fakes.keyring->secrets) {
            if (key.ends_with("instagramToken")) return secret;
        }
        return std::nullopt;
    }
    int photoCells() {
        int count = 0;
        // Needs the Instagram picker to be open, as the mediator is used unchecked. The sum runs
        // over every page of the list, not just the one showing.
        const auto picker = facade().retrieveMediator<tools::InstagramPhotosMediator>();
        for (const auto& page : picker->view().list()->pages()) count += int(page->items().size());
        return count;
    }

    // Being a member, it exists before SetUp points the app at it and lasts through the test body,
    // which the lambdas that hold `this` rely on.
    GalleryServer server;
};

TEST_F(SocialPhotos, InstagramLogsInGathersThreePagesAndHandsAPhotoToTheChooser) {
    startGallery();
    driver().tap("INSTAGRAM PICTURES");
    // An ASSERT, because redirectOfLogin and `arrive` below use the page without a check.
    ASSERT_TRUE(loginPage());
    driver().see("CANCEL LOGIN");
    const std::string redirect = redirectOfLogin();
    ASSERT_NE(redirect.find("#access_token="), std::string::npos);

    loginPage()->arrive(redirect);
    driver().settle();
    driver().see("SELECT PHOTO");
    // Each page of the server's answer brings four photos, so a total short of this means that the
    // picker stopped following pages too early.
    EXPECT_EQ(photoCells(), 4 * GalleryServer::INSTAGRAM_PAGES);
    EXPECT_EQ(storedInstagramToken(), GalleryServer::INSTAGRAM_TOKEN);
    // The keyring is the one place for the token: no file under the home folder may contain it, be
    // it settings, cache or log.
    EXPECT_FALSE(anyFileHolds(home(), GalleryServer::INSTAGRAM_TOKEN));

    driver().tap("photo ig30");
    EXPECT_TRUE(facade().hasMediator(gallery::SelectTemplateMediator::NAME));
    // Choosing a photo must take the picker away as well as open the chooser, or the back key
    // would later land on a stale list.
    EXPECT_FALSE(facade().hasMediator(tools::InstagramPhotosMediator::NAME));
    driver().see("Imported Image");
}

TEST_F(SocialPhotos, SelectingAPhotoByIdFromCodeMarksItsCellOnly) {
    startGallery();
    driver().tap("INSTAGRAM PICTURES");
    loginPage()->arrive(redirectOfLogin());
    driver().settle();
    driver().see("SELECT PHOTO");
    // The cast is unchecked and holds because the Instagram picker's list is a
    // VerticalPicturesList; selecting by id is not reached through the base type.
    auto& list = static_cast<tools::VerticalPicturesList&>(
        *facade().retrieveMediator<tools::InstagramPhotosMediator>()->view().list());
    // With room for three, a single selected cell at the end shows that the unknown id marked
    // nothing, and not merely that the limit kept it out.
    list.setSelectCountLimit(3);
    list.select("ig30");
    list.select("no such photo");
    const auto chosen = list.selectedCells();
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(std::static_pointer_cast<tools::SocialPhotoRenderer>(chosen[0])->photo()->id(), "ig30");
}

TEST_F(SocialPhotos, AnInstagramAnswerWithTheWrongStateOrNoTokenStoresNothing) {
    startGallery();
    driver().tap("INSTAGRAM PICTURES");
    const std::string redirect = redirectOfLogin();
    const std::string base = redirect.substr(0, redirect.find('#'));
    // Three answers that each lack one thing: a token with a foreign state, a token with no state,
    // and the right state with no token. The last is cut from the real redirect, so
    // "#access_token=T&state=abc" becomes "#state=abc"; this needs the state to be the fragment's
    // last parameter.
    for (const std::string& fragment :
         std::vector<std::string>{"#access_token=stolen&state=guessed", "#access_token=stolen",
                                  "#state=" + redirect.substr(redirect.find("state=") + 6)}) {
        loginPage()->arrive(base + fragment);
        driver().settle();
        EXPECT_FALSE(storedInstagramToken().has_value()) << fragment;
        // The login has to stay open after a rejected answer, which also lets the next fragment
        // meet the same login and the same state.
        EXPECT_TRUE(facade().hasMediator(gallery::InstagramLoginMediator::NAME)) << fragment;
    }
    // The same address on another port, or another path, is not the redirect.
    loginPage()->arrive("http://127.0.0.1:1/snorvel/instagram_login" + redirect.substr(redirect.find('#')));
    driver().settle();
    // The fragment was the genuine one, token and state included, so the address alone is what
    // kept it from being stored.
    EXPECT_FALSE(storedInstagramToken().has_value());

    driver().back();
    EXPECT_FALSE(facade().hasMediator(gallery::InstagramLoginMediator::NAME));
    driver().absent("CANCEL LOGIN");
}

TEST_F(SocialPhotos, AKeptInstagramTokenServesTheNextRunUntilInstagramRefusesIt) {
    startGallery();
    driver().tap("INSTAGRAM PICTURES");
    loginPage()->arrive(redirectOfLogin());
    driver().settle();
    driver().back();
    restart();
    if (driver().sees("skip")) driver().tap("skip");
    driver().tap("INSTAGRAM PICTURES");
    driver().see("SELECT PHOTO");
    // The fakes in `options` outlive the restart, so the list still holds the first run's page. A
    // count of one means that the second run asked for no login.
    EXPECT_EQ(options.fakes.webViews->opened.size(), 1u);
    driver().back();

    // The token stays in the keyring; from here on the server turns it down, so the app learns of
    // it only by trying.
    server.refuseInstagramToken();
    driver().tap("INSTAGRAM PICTURES");
    EXPECT_TRUE(facade().hasMediator(gallery::InstagramLoginMediator::NAME));
    driver().see("CANCEL LOGIN");
    // The fetch that was refused had its own loading box, which must not stay over the login page
    // that replaces it.
    EXPECT_FALSE(ui::loadingBox().visible());
    EXPECT_EQ(options.fakes.webViews->opened.size(), 2u);
    // The refused token is overwritten with an empty secret, not removed. A nullopt would fail
    // here, and so would the old token.
    EXPECT_EQ(storedInstagramToken(), "");
}

TEST_F(SocialPhotos, AFacebookAlbumEndsInTheChooser) {
    startGallery();
    driver().tap("FACEBOOK ALBUMS");
    driver().see("COVER PHOTOS (2)");
    driver().tap("COVER PHOTOS (2)");
    driver().see("SELECT PHOTO");
    driver().tap("photo fb2");
    driver().see("Imported Image");
    EXPECT_FALSE(facade().hasMediator(tools::FacebookAlbumsMediator::NAME));
    EXPECT_FALSE(facade().hasMediator(tools::FacebookPhotosMediator::NAME));
    const auto& graph = options.fakes.social->graphRequests;
    // Guards the index below. The first request fetched the albums and the second the photos of
    // the tapped one, so opening an album costs one request.
    ASSERT_EQ(graph.size(), 2u);
    EXPECT_EQ(graph[1].path, "/album1");
}

TEST_F(SocialPhotos, APhotoThatCannotBeLoadedSaysSoAndThePickersStay) {
    server.setTwist([](const GalleryServer::Heard& heard) -> std::optional<GalleryServer::Reply> {
        // The status is 200 on purpose: the failure has to be noticed from the body, which is no
        // picture. Every other path returns nullopt and keeps the server's usual answer, so the
        // albums and the photo list still load.
        if (heard.path.starts_with("/photos/")) return GalleryServer::Reply{200, "<html>login</html>", "text/html"};
        return std::nullopt;
    });
    startGallery();
    driver().tap("FACEBOOK ALBUMS");
    driver().tap("COVER PHOTOS (2)");
    driver().tap("photo fb1");
    driver().see("Error loading image");
    EXPECT_FALSE(ui::loadingBox().visible());
    driver().tap("OK");
    EXPECT_TRUE(facade().hasMediator(tools::FacebookPhotosMediator::NAME));
    EXPECT_FALSE(facade().hasMediator(gallery::SelectTemplateMediator::NAME));

    // The albums stay open beneath the photos, so one back step closes one picker.
    driver().back();
    EXPECT_FALSE(facade().hasMediator(tools::FacebookPhotosMediator::NAME));
    EXPECT_TRUE(facade().hasMediator(tools::FacebookAlbumsMediator::NAME));
}

TEST_F(SocialPhotos, AMalformedGraphAnswerClosesTheBox) {
    // Takes the place of the handler from SetUp, and must do so before the start. The answer is
    // valid JSON without the expected list, so it passes the parser and fails on its content.
    options.fakes.social->graph = [](const FakeSocial::GraphRequest&) -> Result<std::string> {
        return std::string(R"({"nothing":"here"})");
    };
    startGallery();
    driver().tap("FACEBOOK ALBUMS");
    EXPECT_FALSE(ui::loadingBox().visible());
    EXPECT_FALSE(facade().hasMediator(tools::FacebookAlbumsMediator::NAME));
}

TEST_F(SocialPhotos, PhotosFromBothSourcesGoToTheCutoutMakersCrop) {
    startGallery();
    BitmapData background = *BitmapData::opaque(1000, 1000, 0x203040);
    // Puts the app straight into the editor with a plain background, without the chooser. The
    // cutout sources are then asked for by notification instead of by buttons.
    facade().sendNotification(document::INIT_EDITOR,
                              {.background = background, .extension = "jpg", .type = catalog::ZeVevuzType::PHOTO});
    driver().settle();

    facade().sendNotification(tools::CUTOUT_SOURCE_FACEBOOK);
    driver().settle();
    driver().tap("COVER PHOTOS (2)");
    driver().tap("photo fb1");
    EXPECT_TRUE(facade().hasMediator(editor::CropCommonMediator::NAME));
    EXPECT_FALSE(facade().hasMediator(tools::FacebookAlbumsMediator::NAME));
    // The crop step is removed by hand so that the check after the Instagram photo can only be met
    // by a newly opened one.
    facade().removeMediator(editor::CropCommonMediator::NAME);

    facade().sendNotification(tools::CUTOUT_SOURCE_INSTAGRAM);
    driver().settle();
    loginPage()->arrive(redirectOfLogin());
    driver().settle();
    driver().tap("photo ig10");
    EXPECT_TRUE(facade().hasMediator(editor::CropCommonMediator::NAME));
    EXPECT_FALSE(facade().hasMediator(tools::InstagramPhotosMediator::NAME));
}

TEST_F(SocialPhotos, TheBackKeyInTheEditorClosesAnOpenPickerFirst) {
    startGallery();
    facade().sendNotification(document::INIT_EDITOR, {.background = *BitmapData::opaque(800, 1000, 0x203040),
                                                      .extension = "jpg",
                                                      .type = catalog::ZeVevuzType::PHOTO});
    driver().settle();
    facade().sendNotification(tools::CUTOUT_SOURCE_FACEBOOK);
    driver().settle();
    ASSERT_TRUE(facade().hasMediator(tools::FacebookAlbumsMediator::NAME));
    driver().back();
    EXPECT_FALSE(facade().hasMediator(tools::FacebookAlbumsMediator::NAME));
    // The back key was used up by the picker; the editor beneath it must neither close nor be
    // asked to.
    EXPECT_TRUE(facade().hasMediator("EditorMediator"));
}

TEST_F(SocialPhotos, InstagramPagesFollowOnlyNewAddressesOfTheApiItself) {
    // The server offers the same next address on every page. The first one gets the server's root
    // in front and belongs to the API; the other two lead to another host and to no web address at
    // all.
    for (const std::string next : {"/v1/users/self/media/recent?access_token=ig-token-4711&count=1000",
                                   "http://elsewhere.example/v1/users/self/media/recent", "javascript:alert(1)"}) {
        // `next` is copied because the server keeps the twist beyond this pass of the loop, when
        // the loop's own string is gone.
        server.setTwist([this, next](const GalleryServer::Heard& heard) -> std::optional<GalleryServer::Reply> {
            if (heard.path != "/v1/users/self/media/recent") return std::nullopt;
            const std::string address = next.starts_with("/") ? server.root() + next : next;
            return GalleryServer::Reply{200, R"({"data":[{"id":"one","images":{"thumbnail":{"url":"file:///etc/passwd"},
                "standard_resolution":{"url":"ftp://x/1.png"}}}],"pagination":{"next_url":")" +
                                                 address + R"("}})"};
        });
        // Each pass needs a fresh run of the app, since a picker already filled would not ask for
        // the pages again.
        restart();
        if (driver().sees("skip")) driver().tap("skip");
        driver().tap("INSTAGRAM PICTURES");
        // Only a pass without a kept token stops at the login. The later passes can use the one
        // stored in the keyring and go directly to the photos.
        if (loginPage() && facade().hasMediator(gallery::InstagramLoginMediator::NAME) && !ui::loadingBox().visible()) {
            loginPage()->arrive(redirectOfLogin());
            driver().settle();
        }
        driver().see("SELECT PHOTO");
        // Each fetched page adds one photo. The API's own address is followed once and then met
        // again, so it gives 1 + 1 = 2 cells and ends there instead of looping; a foreign address
        // is not followed and leaves 1. The repeated id shows that equal photos are not merged.
        EXPECT_EQ(photoCells(), next.starts_with("/") ? 2 : 1) << next;
        // A photo whose addresses are not web addresses can be picked, and fails as a photo that cannot be had.
        driver().tap("photo one");
        driver().see("Error loading image");
        driver().tap("OK");
        driver().back();
    }
}

// The desktop logs in through the user's browser, and goes on from the login as every other host does.
TEST_F(SocialPhotos, OnADesktopAFacebookLoginGoesOnToTheAlbums) {
    // Has to come before the start.
    options.device = DESKTOP;
    startGallery();
    driver().tap("FACEBOOK ALBUMS");
    driver().see("COVER PHOTOS (2)");
    EXPECT_EQ(options.fakes.social->logins.size(), 1u);
    driver().tap("COVER PHOTOS (2)");
    driver().tap("photo fb1");
    driver().see("Imported Image");
}

// A login that its settings keep from starting says why: a service that is not set up, or an address that was refused.
TEST_F(SocialPhotos, OnADesktopALoginRefusedForItsSettingsSaysWhy) {
    options.device = DESKTOP;
    startGallery();
    using Cause = LoginRefusal::Cause;
    // The last member defaults to "OK", so only the case that ends in the error popup names its
    // button. The address in each refusal must turn up in the text shown.
    const struct {
        LoginRefusal refusal;
        std::string text;
        const char* button = "OK";
    } cases[] = {
        // The error popup, as for Instagram.
        {{Cause::NotSetUp, ""}, "Facebook is not set up. The README says how, under Outside services.", "Close"},
        {{Cause::InsecureLoginPage, "http://127.0.0.1:4711/dialog/oauth"},
         "We weren't able to authenticate Snorvel with Facebook. Its login page http://127.0.0.1:4711/dialog/oauth was "
         "refused: a login needs an HTTPS address."},
        {{Cause::InsecureGraph, "http://127.0.0.1:4711"},
         "We weren't able to authenticate Snorvel with Facebook. Its Graph address http://127.0.0.1:4711 was refused: "
         "a "
         "login needs an HTTPS address."},
    };
    for (const auto& [refusal, text, button] : cases) {
        options.fakes.social->refusal = refusal;
        driver().tap("FACEBOOK ALBUMS");
        driver().see(text);
        driver().check();
        // The two kinds of box differ in their button, so the absence of the other one proves
        // which box is up. Comparing through std::string compares the text; two `const char*`
        // would compare addresses.
        driver().absent(button == std::string("OK") ? "Close" : "OK");
        driver().tap(button);
        driver().absent(text);
        EXPECT_FALSE(ui::loadingBox().visible());
    }
    // Any other failure says only that the login failed.
    options.fakes.social->refusal.reset();
    // The refusal is cleared beforehand, so this login gets past the settings and fails for a
    // reason that has no text of its own.
    options.fakes.social->nextLogin = LoginOutcome::Failed;
    driver().tap("FACEBOOK ALBUMS");
    driver().see("We weren't able to authenticate Snorvel with Facebook.");
}

/// The desktop's logins as they are: in the user's browser, which the test stands in for, and caught on the loopback
/// address. The Graph and Instagram's API answer from the fake network.
class BrowserLogins : public AppTest {
protected:
    void SetUp() override {
        options.device = DESKTOP;
        // The real browser services take the place of the fakes, and only the launcher is still
        // one: it records the links instead of opening them. The network is passed as a function
        // so that the host is looked up at the time of a request, not here before the start.
        options.services.social = makeBrowserSocial(options.fakes.launcher, [] { return host().http; });
        options.services.webViews = makeBrowserWebViews(options.fakes.launcher);
        setUpServices(true);
        // Told apart by a part of the address. Everything else fails at once, the pictures on
        // cdn.example included, so these tests go as far as an open picker.
        options.fakes.http->server = [](const HttpRequest& request) -> std::optional<Result<HttpResponse>> {
            if (request.url.find("/me/albums") != std::string::npos) {
                return HttpResponse{200, toBytes(R"({"data":[{"id":"1","name":"COVER PHOTOS","count":2}]})")};
            }
            if (request.url.find("/media/recent") != std::string::npos) {
                return HttpResponse{200, toBytes(R"({"data":[{"id":"i1","images":{"thumbnail":{"url":)"
                                                 R"("https://cdn.example/t.png"},"standard_resolution":{"url":)"
                                                 R"("https://cdn.example/i1.png"}}}]})")};
            }
            return Error{ErrorCode::Network, "nothing here"};
        };
    }

    /// Facebook, and Instagram unless `instagram` is false, for the next start.
    void setUpServices(bool instagram) {
        // An output stream does not create missing folders, so they are made first.
        const Path config = Folders::underHome(home()).config;
        std::filesystem::create_directories(config);
        // Opening the file truncates it, so a second call replaces the earlier settings
        // completely. The stream is a temporary and is flushed and closed at the end of the
        // statement. Port 0 lets the system pick a free port, so the real one is known only from
        // the login page's `redirect_uri`.
        std::ofstream(config / "services.ini")
            << (instagram ? "[instagram]\nclient_id = 0123456789abcdef0123456789abcdef\n"
                            "redirect_host = http://127.0.0.1:0\nweb_host = https://instagram.example\n"
                            "api_host = https://api.instagram.example\n"
                          : "")
            << "[facebook]\napp_id = 1234\ngraph_host = https://graph.example\n"
               "login_page = https://facebook.example/dialog/oauth\nredirect_host = http://127.0.0.1:0\n";
    }

    /// The browser, sent to the latest login page, comes back from it logged in. Says what the app answered it.
    std::string comeBackFromTheBrowser(const std::string& page, const std::string& answer = "access_token=TOKEN12345") {
        // The page is matched against itself without its query. That cannot fail to fit, and
        // serves to read the query's parameters.
        const auto login = matchRedirect(page.substr(0, page.find('?')), page);
        const std::string redirect = login ? login->parameter("redirect_uri").value_or("") : "";
        const std::string path = redirect.substr(redirect.find('/', redirect.find("//") + 2));
        const std::string state = login->parameter("state").value_or("");
        // A browser does not send the fragment of an address to the server, so the full address
        // goes in the body of a POST. The state is the one that the app put into the login page,
        // as it would reject another. The result is empty when nobody listens on the port.
        return askLoopback(run(), portOf(redirect),
                           postTo(portOf(redirect), path, redirect + "#" + answer + "&state=" + state));
    }
};

// Cancel on either login ends it: the browser that finishes afterwards finds nobody waiting, and nothing opens. A new
// login after it goes on to the photos.
TEST_F(BrowserLogins, ACancelledLoginThatTheBrowserFinishesLateOpensNothing) {
    const struct {
        const char* source;
        const char* shown;
        const char* cancel;
        std::string_view picker;
    } logins[] = {
        {"FACEBOOK ALBUMS", "Log in to Facebook in your web browser...", "Cancel", tools::FacebookAlbumsMediator::NAME},
        {"INSTAGRAM PICTURES", "CANCEL LOGIN", "CANCEL LOGIN", tools::InstagramPhotosMediator::NAME},
    };
    start();
    driver().tap("skip");
    // A reference, so it shows the links added later on; `cancelled` below is a copy, because
    // `back()` changes with the next login.
    const auto& links = options.fakes.launcher->links;
    for (const auto& login : logins) {
        SCOPED_TRACE(login.source);
        driver().tap(login.source);
        driver().see(login.shown);
        ASSERT_FALSE(links.empty());
        const std::string cancelled = links.back();
        driver().tap(login.cancel);
        driver().absent(login.shown);

        EXPECT_EQ(comeBackFromTheBrowser(cancelled), "") << "the login still listens";
        // Gives a login that wrongly went on the time to open its picker; checked at once, the
        // absence would prove little.
        driver().wait(1s);
        EXPECT_FALSE(facade().hasMediator(login.picker)) << "a picker opened unasked";
        EXPECT_FALSE(ui::dialog().visible() || ui::loadingBox().visible());

        driver().tap(login.source);
        // A new login must come with a page address of its own, or the late answer to the
        // cancelled one could be taken for an answer to it.
        ASSERT_NE(links.back(), cancelled);
        EXPECT_NE(comeBackFromTheBrowser(links.back()), "");
        driver().wait(1s);
        EXPECT_TRUE(facade().hasMediator(login.picker)) << "the new login did not go on";
        driver().back();
        // The first back may be taken by something above the picker. The gallery has to be clear
        // again before the other source is tapped.
        if (facade().hasMediator(login.picker)) driver().back();
        EXPECT_FALSE(facade().hasMediator(login.picker));
    }
}

// The back key over each kind of box acts on that box, and the screen beneath never hears of it: here the gallery,
// which would ask whether to exit.
TEST_F(BrowserLogins, TheBackKeyOverABoxActsOnTheBoxAlone) {
    constexpr const char* EXIT_QUESTION = "Do you wish to exit Varnelt? Any unsaved progress will be lost!";
    // Leaves Instagram out of the settings, which is what makes its button raise the error popup
    // below. The first box starts the app, so this must be written by then.
    setUpServices(false);
    const auto& links = options.fakes.launcher->links;
    std::string login;
    // Goes through a complete browser login with the given answer; an error in place of a token
    // ends in the shared dialog.
    const auto logIn = [&](const std::string& answer) {
        driver().tap("FACEBOOK ALBUMS");
        login = links.back();
        comeBackFromTheBrowser(login, answer);
    };
    // The order matters: the first entry starts the app, each of the next ones opens from the
    // gallery that the one before left behind, the loading box silences the network for those
    // after it, and the last entry leaves the chooser open. `closed` holds what is to be checked
    // beyond the box being gone.
    const struct {
        const char* box;
        std::function<void()> open;
        Target shown;
        std::function<void()> closed;
    } boxes[] = {
        {"the news", [&] { start(); }, Target("skip"), [] {}},
        {"the error popup", [&] { driver().tap("INSTAGRAM PICTURES"); },
         Target("Instagram is not set up. The README says how, under Outside services."), [] {}},
        {"the login box", [&] { driver().tap("FACEBOOK ALBUMS"); }, Target("Log in to Facebook in your web browser..."),
         [&] { EXPECT_EQ(comeBackFromTheBrowser(links.back()), "") << "the login was not cancelled"; }},
        {"the shared dialog", [&] { logIn("error=server_error"); },
         Target("We weren't able to authenticate Snorvel with Facebook."), [] {}},
        {"the loading box",
         [&] {
             // The albums never come.
             options.fakes.http->server = [](const HttpRequest&) { return std::optional<Result<HttpResponse>>(); };
             // The login itself succeeds here. An empty optional leaves the request for the albums
             // pending, where an error would end it and close the loading box.
             logIn("access_token=TOKEN12345");
         },
         Target("Fetching albums..."), [] {}},
        {"the rate box",
         [&] {
             // The box shows up only when it is due, and five calls in a row are enough to make it
             // so.
             for (int save = 0; save < 5; ++save) gallery::showRateBoxWhenDue(facade());
             driver().settle();
         },
         Target("LATER"), [&] { EXPECT_FALSE(facade().hasMediator(gallery::RateBoxMediator::NAME)); }},
        {"the template chooser's help",
         [&] {
             // The help lies over the chooser, not over the gallery, so here the chooser must
             // survive the back key.
             driver().tap("Nosy Neighbours");
             driver().tap(Target::image("editor/help-icon"));
         },
         Target::image("help/pick_meme_style"),
         [&] { EXPECT_TRUE(facade().hasMediator(gallery::SelectTemplateMediator::NAME)); }},
    };
    for (const auto& [box, open, shown, closed] : boxes) {
        SCOPED_TRACE(box);
        open();
        // Takes the exit question along as the sign that the key also reached the gallery: the box
        // must go and the question must not appear.
        driver().backCloses(shown, EXIT_QUESTION);
        closed();
    }
    EXPECT_FALSE(facade().hasMediator(tools::FacebookAlbumsMediator::NAME)) << "the cancelled fetch went on";
}

/// Both logins: the user's browser, which the test stands in for, took the login pages all the same.
using UntrustedLogins = OnAnUntrustedServer<BrowserLogins>;

TEST_F(UntrustedLogins, BothSayWhichSecureConnectionWasRefused) {
    start();
    driver().tap("skip");
    const std::string refused = "The secure connection to " + server->root() + " was refused for its certificate.";
    const auto& links = options.fakes.launcher->links;
    for (const char* source : {"INSTAGRAM PICTURES", "FACEBOOK ALBUMS"}) {
        SCOPED_TRACE(source);
        driver().tap(source);
        ASSERT_FALSE(links.empty());
        // The loopback listener did answer, so the browser's part went through; the refusal comes
        // afterwards, when the app itself connects to the server.
        EXPECT_NE(comeBackFromTheBrowser(links.back()), "");
        driver().wait(1s);
        driver().see(refused);
        driver().check();
        driver().tap("Close");
        driver().absent(refused);
        EXPECT_FALSE(ui::loadingBox().visible());
    }
    // The connection broke off before any request was sent, so neither token reached the untrusted
    // server.
    EXPECT_TRUE(server->heard().empty());
}

}  // namespace
}  // namespace varnelt::test
