/*
 * Runs the online gallery through the whole app: listings, thumbnails, suggestions, searches,
 * tokens and downloads. The first fixture talks over the real network to a test server that
 * records what it hears; others put a function behind the fake HTTP client, which can answer, fail
 * or hold a request back. Further ones cover a certificate that is refused, missing settings and a
 * folder used in place of the network. The settings have to be written before start(), so SetUp()
 * prepares them and leaves starting to the tests. What is on the screen is then compared with the
 * requests that were made.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>

#include "gallery/choosers/select_template.h"
#include "gallery/create/home_view.h"
#include "gallery/social/social_commands.h"
#include "platform/core/arithmetic.h"
#include "platform/core/trace.h"
#include "platform/net/network_http_client.h"
#include "platform/text/text_field.h"
#include "platform/text/text_input.h"
#include "support/app/app_test.h"
#include "support/online/gallery_server.h"
#include "support/online/online_world.h"
#include "tools/online/search_online.h"
#include "ui/buttons/labelled_buttons.h"
#include "ui/dialogs/dialogs.h"

namespace varnelt::test {
namespace {

// Compared with the whole path of a request, so that thumbnails and originals are not counted as
// listings.
constexpr const char* LISTING = "/api/v1/online_galleries/2";
constexpr const char* TOKEN = "/api/v1/oauth2/token";

/// The whole app, its gallery settings pointing at a test server on the loopback address, over the real network.
class OnlineGallery : public AppTest {
protected:
    // Writes the settings and stops there. The app is started by enterTab(), which a test can call
    // again after a restart.
    void SetUp() override { pointAt(*server, home(), options); }

    void enterTab() {
        start();
        // The news may be absent when the same profile is started again, so it is skipped only if
        // it shows.
        if (driver().sees("skip")) driver().tap("skip");
        driver().tap("UGC MEME GALLERY");
    }

    // The reference leads into the view of the running app, so take it anew after a restart
    // instead of keeping it.
    tools::OnlineMemesContent& content() {
        return *facade().retrieveMediator<gallery::HomeMediator>()->view().onlineTab()->content();
    }
    /// The cells of the pages that are near the screen, and so should show their thumbnails.
    std::vector<std::shared_ptr<ui::ThumbnailRenderer>> cellsOnScreen() {
        std::vector<std::shared_ptr<ui::ThumbnailRenderer>> cells;
        for (const auto& page : content().grid()->pages()) {
            if (!page->onScreen()) continue;
            for (const auto& cell : page->items()) {
                if (auto thumb = std::dynamic_pointer_cast<ui::ThumbnailRenderer>(cell)) cells.push_back(thumb);
            }
        }
        return cells;
    }
    int listingsOfPage(int page) {
        int count = 0;
        for (const auto& heard : server->heard()) {
            // A request counts when it is a listing and names this page; the result of the test
            // adds 0 or 1.
            count += heard.path == LISTING && heard.param("page") == std::to_string(page);
        }
        return count;
    }
    // Searches from the newest request backwards, since thumbnails may have been asked for after
    // the listing. Without any listing it returns a Heard with nothing set.
    GalleryServer::Heard lastListing() const {
        const auto heard = server->heard();
        const auto last =
            std::find_if(heard.rbegin(), heard.rend(), [](const auto& seen) { return seen.path == LISTING; });
        return last == heard.rend() ? GalleryServer::Heard{} : *last;
    }
    void scrollToTheEnd() {
        // Twelve drags of 800 each, so up to 9600 in all. The tests rely on this being enough to
        // pass the end of every page they load.
        for (int drags = 0; drags < 12; ++drags) driver().drag(Point{360, 1200}, {360, 400});
    }

    // Optional so that a test can shut the server down halfway by resetting it. It is built
    // together with the fixture, because SetUp() already needs it.
    std::optional<GalleryServer> server{std::in_place};
};

TEST_F(OnlineGallery, AFreshProfileTakesOneTokenPagesOnceAndShowsTheCacheWithTheServerDown) {
    enterTab();
    driver().see("Asset 2000");
    EXPECT_EQ(driver().rectOf(Target::image("step-menu-separator")).width, 1);
    EXPECT_EQ(server->count("POST", TOKEN), 1);
    ASSERT_EQ(server->count("GET", LISTING), 1);
    for (const auto& heard : server->heard()) {
        if (heard.path == LISTING) {
            // Exactly one header: a listing must carry its token, and must not carry it twice.
            EXPECT_EQ(heard.headerCount("Authorization"), 1u);
        }
    }
    EXPECT_FALSE(content().spinning());

    scrollToTheEnd();
    // The drags go on after the last page has come, yet each page is asked for once.
    EXPECT_EQ(listingsOfPage(2), 1);
    EXPECT_EQ(listingsOfPage(3), 1);

    // The server goes before the app starts again, so the listing and the thumbnails below can
    // come from nowhere but what the first run stored.
    server.reset();
    restart();
    enterTab();
    driver().see("Asset 2000");
    for (const auto& cell : cellsOnScreen()) EXPECT_TRUE(cell->hasPicture());
}

// The server refuses every listing after the first page, and comes back: the end of the grid says that the next page
// did not come, and reaching the end again asks for it again.
TEST_F(OnlineGallery, ANextPageThatFailsSaysSoAtTheEndAndIsAskedForAgainThere) {
    constexpr const char* FAILED = "The next page could not be loaded. Scroll back here to try again.";
    enterTab();
    // A twist that returns nothing lets the server answer as usual. Here the first page and all
    // that is not a listing pass through, and each later page gets a 503.
    server->setTwist([](const GalleryServer::Heard& heard) -> std::optional<GalleryServer::Reply> {
        if (heard.path == LISTING && heard.param("page") != "1") return GalleryServer::Reply{503, "down", "text/plain"};
        return std::nullopt;
    });
    scrollToTheEnd();
    EXPECT_EQ(listingsOfPage(2), 1);
    driver().see(FAILED);
    driver().absent("loading next...");
    driver().check();
    // Staying at the end asks nothing more.
    scrollToTheEnd();
    EXPECT_EQ(listingsOfPage(2), 1);

    server->setTwist({});
    // One drag away from the end and then back to it, because the page is asked for again on
    // reaching the end and not while staying there.
    driver().drag(Point{360, 400}, {360, 1200});
    scrollToTheEnd();
    // Two requests in all: the one that failed and the one that brought the page. Page 3 follows
    // once, as if nothing had happened.
    EXPECT_EQ(listingsOfPage(2), 2);
    EXPECT_EQ(listingsOfPage(3), 1);
    driver().absent(FAILED);
    driver().see("Asset 2129");
    EXPECT_EQ(content().grid()->pages().size(), 3u);
}

TEST_F(OnlineGallery, CellsScrolledAwayFromSlowThumbnailsFillWhenTheyComeBack) {
    enterTab();
    // Slowed down after the tab has opened. With automatic settling off, the drags go on while
    // thumbnails are still under way, so cells leave the screen before their pictures arrive.
    server->setDelay(400ms);
    driver().setAutoSettle(false);
    scrollToTheEnd();
    for (int drags = 0; drags < 12; ++drags) driver().drag(Point{360, 400}, {360, 1200});
    driver().setAutoSettle(true);
    driver().settle();
    const auto cells = cellsOnScreen();
    ASSERT_FALSE(cells.empty());
    for (const auto& cell : cells) EXPECT_TRUE(cell->hasPicture());
}

TEST_F(OnlineGallery, EachChangeAsksForSuggestionsAndOnlyTheLastTextsAnswerShows) {
    enterTab();
    server->setTwist([](const GalleryServer::Heard& heard) -> std::optional<GalleryServer::Reply> {
        // The earlier the text, the slower its answer.
        const std::string typed = heard.param("suggestions");
        if (!typed.empty() && typed.size() < 4) {
            // One letter waits 900 ms, two wait 600 and three wait 300. The answer for "cat" thus
            // comes before those for "ca" and "c", which must not replace it.
            std::this_thread::sleep_for(std::chrono::milliseconds(300 * (4 - int(typed.size()))));
        }
        return std::nullopt;
    });
    const auto suggestionsAsked = [&] {
        // Counts requests that carry the parameter at all, so one sent for an emptied field counts
        // as well.
        return std::ranges::count_if(
            server->heard(), [](const GalleryServer::Heard& heard) { return heard.params.contains("suggestions"); });
    };
    driver().tap(Target::image("search-icon"));
    driver().see("funny");
    driver().tap("search this gallery...");

    // A long text: its row ends inside the screen, and the typed text is not in the placeholder's grey.
    driver().type(std::string(200, 'x'));
    // The whole text is sent, not just the part that fits into the field.
    EXPECT_EQ(server->heard().back().param("suggestions").size(), 200u);
    std::optional<Sighting> row;
    for (const Sighting& text : Target::view("TextField").matches()) {
        if (text.label.starts_with("xxxx")) row = text;
    }
    ASSERT_TRUE(row) << driver().tree();
    const auto text = std::dynamic_pointer_cast<TextField>(row->object);
    ASSERT_TRUE(text);
    EXPECT_LE(text->x() + text->width(), driver().rectOf(Target::view("SearchList")).width);
    const auto input = Target::view("TextInput").find();
    ASSERT_TRUE(input);
    const auto field = std::dynamic_pointer_cast<TextInput>(input->object);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->style().format.color, 0x333333u);

    // Three quick keys, three requests; the answers come in the wrong order, and only the last text's shows.
    driver().type(std::string(200, '\b'));
    // Counted after the field has been emptied, because the backspaces are changes too and may
    // have asked for suggestions themselves.
    const auto before = suggestionsAsked();
    // Without settling, the three keys are typed before the first answer is in. Otherwise each
    // answer would be waited for and the order could not get mixed up.
    driver().setAutoSettle(false);
    for (const char* key : {"c", "a", "t"}) driver().type(key);
    driver().setAutoSettle(true);
    driver().settle();
    EXPECT_EQ(suggestionsAsked(), before + 3);
    driver().see("cat cats");
    driver().absent("c cats");
    driver().absent("ca cats");

    // Choosing a suggestion closes the search and asks for a listing with that text.
    driver().tap("cat cats");
    EXPECT_FALSE(facade().hasMediator(tools::SearchOnlineMediator::NAME));
    const auto searched = lastListing();
    EXPECT_EQ(searched.param("search"), "cat cats");
    EXPECT_EQ(searched.param("filter"), "");
    // The assets about cats, and no others.
    driver().see("Asset 2000");
    driver().see("Asset 2005");
    driver().absent("Asset 2001");
}

// The hint is shown, never held: a Backspace before any other key, with the field tapped or not, leaves what is typed.
TEST_F(OnlineGallery, TheSearchHintNeverBecomesText) {
    enterTab();
    for (const bool tapped : {false, true}) {
        driver().tap(Target::image("search-icon"));
        driver().see("search this gallery...");
        if (tapped) driver().tap("search this gallery...");
        // If the hint were held as text, the Backspace would cut off its last letter and "pqr"
        // would be added to the rest. The field has to hold "pqr" alone.
        driver().type("\bpqr");
        const auto field = std::dynamic_pointer_cast<TextInput>(Target::view("TextInput").find()->object);
        ASSERT_TRUE(field);
        EXPECT_EQ(field->text(), "pqr") << tapped;
        EXPECT_EQ(server->heard().back().param("suggestions"), "pqr") << tapped;
        driver().type("\n");
        EXPECT_EQ(lastListing().param("search"), "pqr") << tapped;
        EXPECT_FALSE(facade().hasMediator(tools::SearchOnlineMediator::NAME));
    }
}

TEST_F(OnlineGallery, TheUntouchedPlaceholderIsSentAsNoQuery) {
    enterTab();
    driver().tap(Target::image("search-icon"));
    driver().tap(Target::image("search-search"));
    EXPECT_FALSE(facade().hasMediator(tools::SearchOnlineMediator::NAME));
    EXPECT_EQ(server->heard().back().path, LISTING);
    // The parameter is left out altogether; an empty one would not pass here.
    EXPECT_FALSE(server->heard().back().params.contains("search"));
}

TEST_F(OnlineGallery, AnExpiredTokenIsRenewedOnceForAMemeWhichOpensTheChooser) {
    enterTab();
    // The tokens lapse at the server while the app still holds its own, so the app learns of it
    // from the next request.
    server->expireTokens();
    driver().tap("Asset 2004");
    // One token from opening the tab and one renewal. A third would mean that the app renewed more
    // often than it had to.
    EXPECT_EQ(server->tokens().size(), 2u);
    EXPECT_TRUE(facade().hasMediator(gallery::SelectTemplateMediator::NAME));
    driver().see("Asset 2004");

    driver().back();
    driver().see("UGC MEME GALLERY");
    driver().see("Asset 2004");
    EXPECT_FALSE(content().spinning());
}

TEST_F(OnlineGallery, AHostileServerWritesNothingBadLeavesNoBoxSpinningAndLeaksNoSecret) {
    // Set before the app starts, so that the request for the token falls into the captured trace
    // as well.
    setTracing(true);
    testing::internal::CaptureStderr();
    server->setTwist([](const GalleryServer::Heard& heard) -> std::optional<GalleryServer::Reply> {
        if (heard.path == LISTING && heard.param("page") == "1") {
            // Each asset is bad in one way: an id that climbs out of its folder, a thumbnail path
            // made of dots, and originals that are a web page, a server error or a body without an
            // end.
            return GalleryServer::Reply{200, R"({"meta":{"current_page":1},"assets":[
                    {"id":"../../x","name":"Escape","original":"a/original","thumb":"/thumbs/x.png"},
                    {"id":"7","name":"Dots","original":"a/original","thumb":"/thumbs/.."},
                    {"id":"8","name":"Html","original":"html/original","thumb":"/thumbs/8.png"},
                    {"id":"9","name":"Broken","original":"broken/original","thumb":"/thumbs/9.png"},
                    {"id":"10","name":"Endless","original":"endless/original","thumb":"/thumbs/10.png"}]})"};
        }
        if (heard.path.ends_with("html/original")) return GalleryServer::Reply{200, "<html>no</html>", "text/html"};
        if (heard.path.ends_with("broken/original")) return GalleryServer::Reply{500, "down", "text/plain"};
        if (heard.path.ends_with("endless/original")) return GalleryServer::Reply{.endless = true};
        if (heard.path == "/thumbs/8.png") return GalleryServer::Reply{200, "<html>not a picture</html>", "text/html"};
        return std::nullopt;
    });
    enterTab();
    // The asset whose id is a path is left out of the list. The one with the odd thumbnail path
    // keeps its cell.
    driver().absent("Escape");
    driver().see("Dots");
    for (const std::string name : {"Html", "Broken", "Endless"}) {
        driver().tap(name);
        EXPECT_FALSE(ui::loadingBox().visible()) << name;
        EXPECT_FALSE(facade().hasMediator(gallery::SelectTemplateMediator::NAME)) << name;
        driver().see("There was an error while trying to download.");
        driver().tap("Close");
    }
    // The web page came with status 200, once as an original and once as a thumbnail, so the
    // status alone does not make it fit to be stored.
    EXPECT_FALSE(anyFileHolds(home(), "<html>"));
    // The place that "../../x" leads to depends on the folder it is joined to, so the home folder
    // and the one above it are both looked at.
    EXPECT_FALSE(std::filesystem::exists(home() / "x"));
    EXPECT_FALSE(std::filesystem::exists(home().parent_path() / "x"));

    setTracing(false);
    const std::string trace = testing::internal::GetCapturedStderr();
    // Each is looked for twice, in the trace and in the files under the home folder.
    for (const std::string secret : {"token-1", GalleryServer::CLIENT_SECRET}) {
        EXPECT_EQ(trace.find(secret), std::string::npos) << secret;
        EXPECT_FALSE(anyFileHolds(home(), secret)) << secret;
    }
}

/// A page that never comes while another screen's request takes the connection: the network is a fake that can hold
/// the popular listing back.
class AbandonedPage : public AppTest {
protected:
    void SetUp() override {
        const Path config = Folders::underHome(home()).config;
        std::filesystem::create_directories(config);
        std::ofstream(config / "services.ini")
            << "[gallery]\nhost = http://gallery.test\nclient_id = a\nclient_secret = b\n";
        const auto body = [](std::string_view text) {
            const ByteView bytes = asBytes(text);
            return HttpResponse{200, Bytes(bytes.begin(), bytes.end())};
        };
        // Returning nothing leaves the request unanswered, which is how one is held back. The
        // order of the checks matters: the hold on originals has to come before the line that
        // would answer them with a picture, and whatever matches nothing gets the listing.
        options.fakes.http->server = [this, body](const HttpRequest& request) -> std::optional<Result<HttpResponse>> {
            const auto has = [&](const std::string& name, const std::string& value) {
                return std::ranges::find(request.variables, std::pair{name, value}) != request.variables.end();
            };
            if (request.url.ends_with("/oauth2/token")) return body(R"({"access_token":"t"})");
            if (request.url.ends_with("/suggested")) return body(R"({"id":2,"suggestions":["funny"]})");
            if (has("filter", "popular") && holdPopular) return std::nullopt;
            if (request.url.ends_with("/original") && holdOriginal) return std::nullopt;
            if (request.url.ends_with(".png") || request.url.ends_with("/original")) {
                return body(GalleryServer::picture());
            }
            return body(R"({"meta":{"current_page":1},"assets":[{"id":"5","name":"Asset five",
                "original":"a/5/original","thumb":"/thumbs/5.png"}]})");
        };
    }
    // Counts the requests made, whether they were answered or held.
    int popularAsked() {
        return static_cast<int>(std::ranges::count_if(options.fakes.http->requests, [](const HttpRequest& request) {
            return std::ranges::find(request.variables, std::pair<std::string, std::string>{"filter", "popular"}) !=
                   request.variables.end();
        }));
    }

    // Both flags are read at each request, so a test can release later requests in mid-run. One
    // that is already held stays without an answer.
    bool holdPopular = true;
    bool holdOriginal = true;
};

TEST_F(AbandonedPage, CancelDuringTheDownloadClosesTheBoxAndNothingOpens) {
    start();
    driver().tap("skip");
    driver().tap("UGC MEME GALLERY");
    driver().tap("Asset five");
    // The original is held back, so the box stays up for as long as the test needs it.
    ASSERT_TRUE(ui::loadingBox().visible());
    driver().see("Downloading...");
    driver().tap("Cancel");
    EXPECT_FALSE(ui::loadingBox().visible());
    EXPECT_FALSE(facade().hasMediator(gallery::SelectTemplateMediator::NAME));
    driver().see("Asset five");

    // The same cell is tapped again and now gets its picture, which shows that the cancelled
    // download does not stand in the way of a new one.
    holdOriginal = false;
    driver().tap("Asset five");
    EXPECT_TRUE(facade().hasMediator(gallery::SelectTemplateMediator::NAME));
}

TEST_F(AbandonedPage, IsAskedForAgainWhenTheSearchClosesWithoutAQuery) {
    start();
    driver().tap("skip");
    driver().tap("UGC MEME GALLERY");
    driver().tap("Popular");
    driver().tap(Target::image("search-icon"));
    driver().see("funny");
    // Released while the search is open. The first request for the popular listing has had no
    // answer, so the asset can show up only if the app asks again.
    holdPopular = false;
    driver().back();
    // The request that was left behind and the one made on coming back.
    EXPECT_EQ(popularAsked(), 2);
    driver().see("Asset five");
    auto& content = *facade().retrieveMediator<gallery::HomeMediator>()->view().onlineTab()->content();
    EXPECT_FALSE(content.spinning());
}

/// A gallery that cannot be reached, in each of the ways in which the network reports it, until it is back.
class UnreachableGallery : public AppTest {
protected:
    // CutOff and Empty both arrive with status 200. The first is half a JSON text, which the app
    // reports as a failure; the second is a whole listing without assets, which it reports as no
    // results.
    enum class Fault { None, Refused, Silent, CutOff, Empty };

    void SetUp() override {
        const Path config = Folders::underHome(home()).config;
        std::filesystem::create_directories(config);
        std::ofstream(config / "services.ini")
            << "[gallery]\nhost = http://gallery.test\nclient_id = a\nclient_secret = b\n";
        options.fakes.http->server = [this](const HttpRequest& request) -> std::optional<Result<HttpResponse>> {
            const auto body = [](std::string_view text) {
                const ByteView bytes = asBytes(text);
                return HttpResponse{200, Bytes(bytes.begin(), bytes.end())};
            };
            if (request.url.ends_with("/oauth2/token")) return body(R"({"access_token":"t"})");
            if (request.url.ends_with("/suggested")) return body(R"({"id":2,"suggestions":["funny"]})");
            if (request.url.ends_with(".png")) return body(GalleryServer::picture());
            // Tokens, suggestions and pictures have returned by now, so what is left to count is
            // the listings. The fault touches none of the others.
            ++listings;
            const std::string listing = R"({"meta":{"current_page":1},"assets":[{"id":"5","name":"Asset five",
                "original":"a/5/original","thumb":"/thumbs/5.png"}]})";
            // The errors are those that the network client gives for each.
            switch (fault) {
                case Fault::Refused: return Error{ErrorCode::Network, "The server refused the connection"};
                case Fault::Silent: return Error{ErrorCode::Network, "The server did not answer in time"};
                case Fault::CutOff: return body(listing.substr(0, listing.size() / 2));
                case Fault::Empty: return body(R"({"meta":{"current_page":1},"assets":[]})");
                case Fault::None: break;
            }
            return body(listing);
        };
    }

    // A slow drag downwards from the upper part of the grid, the gesture that asks for the listing
    // again.
    void pull() { driver().drag(Point{360, 500}, {360, 1150}, 600ms); }
    /// Whether the filter's label shows in the green of the marked one.
    bool marked(const std::string& filter) {
        const BitmapData screen = driver().picture();
        const Rect area = driver().rectOf(filter);
        for (int y = toInt(area.y); y < toInt(area.y + area.height); ++y) {
            for (int x = toInt(area.x); x < toInt(area.x + area.width); ++x) {
                // The mask drops the top byte of the pixel, so the alpha does not matter. A single
                // pixel in the exact colour is enough.
                if ((screen.pixel(x, y) & 0xFFFFFF) == ui::ACTIVE_GREEN) return true;
            }
        }
        return false;
    }

    static constexpr const char* UNREACHABLE =
        "The gallery could not be reached. Pull down or tap a filter to try again.";
    // Refused from the start, so the first visit to the tab fails. A test that needs a listing
    // first has to set None before it starts the app.
    Fault fault = Fault::Refused;
    int listings = 0;
};

TEST_F(UnreachableGallery, SaysSoForEachFaultAndATapOnTheFilterOrAPullAsksAgain) {
    start();
    driver().tap("skip");
    driver().tap("UGC MEME GALLERY");
    driver().see(UNREACHABLE);
    // A failure must not be passed off as a gallery that has nothing to show.
    driver().absent("No results");
    for (const Fault again : {Fault::Silent, Fault::CutOff}) {
        // The marked filter, which does nothing while its listing stands.
        fault = again;
        const int before = listings;
        driver().tap("Featured");
        // One tap makes one request: the app does not try again on its own behind the message.
        EXPECT_EQ(listings, before + 1);
        driver().see(UNREACHABLE);
        EXPECT_TRUE(marked("Featured"));
        EXPECT_FALSE(marked("Popular"));
    }
    fault = Fault::None;
    driver().tap("Featured");
    driver().see("Asset five");
    driver().absent(UNREACHABLE);
    const int shown = listings;
    driver().tap("Featured");
    // The listing now stands, so a tap on the marked filter asks for nothing more.
    EXPECT_EQ(listings, shown);

    // Another filter, and a pull to try again.
    fault = Fault::CutOff;
    driver().tap("Popular");
    driver().see(UNREACHABLE);
    driver().absent("Asset five");
    fault = Fault::None;
    pull();
    driver().see("Asset five");
    driver().absent(UNREACHABLE);

    // An answer that is empty is no failure.
    fault = Fault::Empty;
    driver().tap("New");
    driver().see("No results");
    driver().absent(UNREACHABLE);
    driver().tap("New");
    // Three more than before: Popular, which failed, the pull that repeated it, and the first tap
    // on New. The second tap on New adds none, since an empty answer stands like any other.
    EXPECT_EQ(listings, shown + 3);
}

TEST_F(UnreachableGallery, ASearchThatFailsSaysSoAndAPullRunsItAgain) {
    fault = Fault::None;
    start();
    driver().tap("skip");
    driver().tap("UGC MEME GALLERY");
    driver().see("Asset five");
    // Suggestions are answered before the fault is looked at, so "funny" can still be tapped and
    // it is the search itself that fails.
    fault = Fault::Silent;
    driver().tap(Target::image("search-icon"));
    driver().tap("funny");
    driver().see(UNREACHABLE);
    fault = Fault::None;
    pull();
    driver().see("Asset five");
    const auto searches = std::ranges::count_if(options.fakes.http->requests, [](const HttpRequest& request) {
        return std::ranges::find(request.variables, std::pair<std::string, std::string>{"search", "funny"}) !=
               request.variables.end();
    });
    // The failed search and its repeat. The pull has to run the same query again and not fall back
    // to a plain listing.
    EXPECT_EQ(searches, 2);
}

using UntrustedGallery = OnAnUntrustedServer<AppTest>;

TEST_F(UntrustedGallery, SaysWhichSecureConnectionWasRefusedAndTheTraceSaysWhy) {
    setTracing(true);
    testing::internal::CaptureStderr();
    start();
    driver().tap("skip");
    driver().tap("UGC MEME GALLERY");
    const std::string refused = "The secure connection to " + server->root() + " was refused for its certificate.";
    driver().see(refused + " Pull down or tap a filter to try again.");
    // The general message must not appear in place of the one that names the server and the cause.
    driver().absent("The gallery could not be reached. Pull down or tap a filter to try again.");
    driver().check();
    // Asked again, it says the same; the server never heard a request.
    driver().tap("Featured");
    driver().see(refused + " Pull down or tap a filter to try again.");
    // The connection ended while it was being secured, before any HTTP request could be sent.
    EXPECT_TRUE(server->heard().empty());
    setTracing(false);
    const std::string trace = testing::internal::GetCapturedStderr();
    // The screen says that the certificate was refused; the trace adds the reason, here that it is
    // self-signed.
    EXPECT_NE(trace.find("The certificate of " + server->root() + " was refused: The certificate is self-signed"),
              std::string::npos)
        << trace;
}

/// Nothing in the settings: no service was ever set up, and no retry could help.
using NoServices = AppTest;

TEST_F(NoServices, TheGalleryAndInstagramSayThatTheyAreNotSetUp) {
    start();
    driver().tap("skip");
    driver().tap("UGC MEME GALLERY");
    driver().see("No online gallery is set up. The README says how, under Outside services.");
    // Trying again cannot help without settings, so the message that invites to it must not show.
    driver().absent("The gallery could not be reached. Pull down or tap a filter to try again.");
    driver().check();

    driver().tap("LOAD OWN IMAGE");
    driver().tap("INSTAGRAM PICTURES");
    driver().see("Instagram is not set up. The README says how, under Outside services.");
    driver().check();
    driver().tap("Close");
    EXPECT_FALSE(facade().hasMediator(gallery::InstagramLoginMediator::NAME));
    // The login stops before a web view is opened, and its mediator is not left behind.
    EXPECT_TRUE(options.fakes.webViews->opened.empty());
}

/// The developer's switch on: the meme listing and its pictures come from the offline folder on the desktop.
class OfflineMemes : public AppTest {
protected:
    void SetUp() override {
        const Path config = Folders::underHome(home()).config;
        std::filesystem::create_directories(config);
        // No host is given here: the switch alone has to be enough to get a listing.
        std::ofstream(config / "services.ini") << "[gallery]\nwork_offline = true\n";
        folder = home() / "Desktop" / "meme offline";
        std::filesystem::create_directories(folder / "pics");
        std::ofstream(folder / "meme_gallery.json") << R"({"meta":{"current_page":1,"total_count":2,"per_page":50},
            "assets":[{"id":"1","name":"Offline cat","original":"pics/cat.png","thumb":"pics/cat.png"},
                      {"id":"2","name":"Escapee","original":"../../secret.png","thumb":"pics/cat.png"}]})";
        std::ofstream(folder / "pics" / "cat.png", std::ios::binary) << GalleryServer::picture();
        // A real picture at the place the second asset points to: from "Desktop/meme offline", the
        // path "../../secret.png" leads to the home folder. "Escapee" is therefore missing from
        // the list for where its path goes and not for want of a file.
        std::ofstream(home() / "secret.png", std::ios::binary) << GalleryServer::picture();
    }

    Path folder;
};

TEST_F(OfflineMemes, TheListingAndThePictureComeFromTheFolderWithoutTheNetwork) {
    start();
    if (driver().sees("skip")) driver().tap("skip");
    driver().tap("UGC MEME GALLERY");
    driver().see("Offline cat");
    driver().absent("Escapee");
    driver().tap("Offline cat");
    EXPECT_TRUE(facade().hasMediator(gallery::SelectTemplateMediator::NAME));
    EXPECT_FALSE(ui::loadingBox().visible());
    // Neither the listing nor the picture was asked for through the HTTP client, not even as a
    // first try.
    EXPECT_TRUE(options.fakes.http->requests.empty());
}

TEST_F(OfflineMemes, APictureThatIsNotThereClosesTheBoxAndOpensNothing) {
    // The same file is also the thumbnail, so the cell has no picture to show. It still has to be
    // there and take the tap.
    std::filesystem::remove(folder / "pics" / "cat.png");
    start();
    if (driver().sees("skip")) driver().tap("skip");
    driver().tap("UGC MEME GALLERY");
    driver().tap("Offline cat");
    // The listing itself was read without trouble, so the failure belongs to this picture alone:
    // no chooser opens and no box stays up.
    EXPECT_FALSE(facade().hasMediator(gallery::SelectTemplateMediator::NAME));
    EXPECT_FALSE(ui::loadingBox().visible());
}

}  // namespace
}  // namespace varnelt::test
