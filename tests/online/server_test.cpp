/*
 * Drives the server connection against a test gallery service that records what it hears: tokens
 * and their renewal, the cached listing, replaced and cancelled requests, and work from a local
 * folder. Answers come back through a listener into `answers`, and only() settles the run, expects
 * exactly one and gives it as the class asked for, so the list has to be cleared between requests
 * that are checked. restart() builds a new context on the same home folder, which shows what was
 * really stored. Tests that watch the trace end by searching it, and the files, for secrets.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <ranges>
#include <set>

#include "online/cache/gallery_file_loader.h"
#include "online/server/server_connection.h"
#include "platform/core/trace.h"
#include "support/online/online_world.h"

namespace varnelt::online {
namespace {

using test::GalleryServer;

// The path of the meme listing. A cutout listing does not count here, which lets a test tell which
// of two requests was sent.
constexpr const char* LISTING = "/api/v1/online_galleries/2";
constexpr const char* TOKEN = "/api/v1/oauth2/token";

class ServerTest : public testing::Test {
protected:
    ServerConnection& server() { return *run->facade().retrieveProxy<ServerProxy>()->server(); }
    GalleryServer& gallery() { return world.server(); }

    // The listener belongs to the connection of the current run, so it has to be added again after
    // a restart.
    void listenToAll() {
        server().addListener(
            listening.pending([this](const ServerConnectionEvent& event) { answers.push_back(event.response); }));
    }
    // The reference points into the response that `answers` holds, so it is good until the list is
    // cleared; tests copy what they need longer. An answer of another class, or none, throws,
    // which ends the test as a failure.
    template <class Answer>
    const Answer& only() {
        run->settle();
        EXPECT_EQ(answers.size(), 1u);
        const auto* answer = answers.empty() ? nullptr : dynamic_cast<const Answer*>(answers.back().get());
        if (!answer) throw std::runtime_error("No answer of the expected class");
        return *answer;
    }
    void restart() {
        listening.cancel();
        answers.clear();
        // The old context is destroyed before the new one is made. Assigning alone would call
        // start() while the old one was still alive.
        run.reset();
        run = world.start();
        listenToAll();
    }
    // Must be paired with expectNoSecretOutOfTheKeyring(), which ends the capture: GoogleTest
    // allows one capture of stderr at a time.
    static void watchTheTrace() {
        setTracing(true);
        testing::internal::CaptureStderr();
    }
    /// Neither the trace since `watchTheTrace` nor a file holds the token or the client's secret.
    void expectNoSecretOutOfTheKeyring() {
        setTracing(false);
        const std::string trace = testing::internal::GetCapturedStderr();
        for (const std::string secret : {"token-1", GalleryServer::CLIENT_SECRET}) {
            EXPECT_EQ(trace.find(secret), std::string::npos);
            EXPECT_FALSE(world.anyFileHolds(secret)) << secret;
        }
    }
    // Reads the keyring fake directly, so it shows what was stored and not what the connection has
    // in memory.
    std::optional<std::string> storedToken() const {
        const auto& secrets = world.fakes().keyring->secrets;
        const auto found = secrets.find("server/accessToken");
        return found == secrets.end() ? std::nullopt : std::optional(found->second);
    }

    // `run` is started from `world` and is destroyed before it. `listening`, declared last, goes
    // first, ahead of the `answers` its listener fills.
    test::OnlineWorld world;
    std::unique_ptr<test::TestContext> run = world.start();
    std::vector<ResponsePtr> answers;
    Scope listening;
};

TEST_F(ServerTest, FreshProfileFetchesOneTokenAndServesTheFirstPageFromTheCacheAfterARestart) {
    watchTheTrace();
    listenToAll();
    // The last argument is false, so a cached listing would do, but a fresh profile has none and
    // the service is asked.
    server().fetchMemeGallery("featured", "", 60, 1, false);
    const auto& first = only<OnlineMemeGalleryResponse>();
    EXPECT_FALSE(first.error);
    ASSERT_EQ(first.entries.size(), 60u);
    // Copied, because clearing `answers` below frees the response it came from.
    const std::string firstId = first.entries.front().id;
    EXPECT_EQ(gallery().count("POST", TOKEN), 1);
    ASSERT_EQ(gallery().count("GET", LISTING), 1);
    const auto listing = gallery().heard().back();
    // Counted apart from the value, since a header sent twice could still read correctly.
    EXPECT_EQ(listing.headerCount("Authorization"), 1u);
    EXPECT_EQ(listing.header("Authorization"), "Bearer token-1");
    EXPECT_EQ(listing.param("with_captions"), "true");
    EXPECT_EQ(listing.param("filter"), "featured");
    EXPECT_EQ(listing.param("per_page"), "60");
    EXPECT_EQ(listing.param("page"), "1");
    EXPECT_EQ(storedToken(), "token-1");

    answers.clear();
    server().fetchMemeGallery("featured", "", 60, 2);
    EXPECT_EQ(only<OnlineMemeGalleryResponse>().currentPage, 2);
    // The second page uses the token already held: still one token request, and now two listing
    // requests.
    EXPECT_EQ(gallery().count("POST", TOKEN), 1);
    EXPECT_EQ(gallery().count("GET", LISTING), 2);

    // With the service down and a new context, the listing can only come from disk. Its first id
    // is that of page 1, although page 2 was fetched last, so the later page did not replace the
    // cached one.
    world.serverDown();
    restart();
    server().fetchMemeGallery("featured", "", 60, 1, false);
    const auto& cached = only<OnlineMemeGalleryResponse>();
    EXPECT_FALSE(cached.error);
    EXPECT_EQ(cached.entries.size(), 60u);
    ASSERT_FALSE(cached.entries.empty());
    EXPECT_EQ(cached.entries.front().id, firstId);

    expectNoSecretOutOfTheKeyring();
}

// The test service answers a search by its words, and serves a meme the picture of its tile, whichever of several
// pictures it has.
TEST_F(ServerTest, TheTestServiceSearchesByWordsAndServesAMemeThePictureOfItsTile) {
    gallery().setPictures({"red", "green", "blue", "gold", "grey"});
    listenToAll();
    // Case and the comma do not matter, and one matching word is enough: "dogs" finds 26 entries
    // and "Dogs, CATS" finds 52. An empty search filters nothing and fills the page of 60.
    const struct {
        const char* search;
        std::size_t found;
        std::vector<std::string> words;
    } cases[] = {{"dogs", 26, {"dogs"}}, {"Dogs, CATS", 52, {"dogs", "cats"}}, {"xyzzy", 0, {}}, {"", 60, {}}};
    for (const auto& [search, found, words] : cases) {
        answers.clear();
        server().fetchMemeGallery("popular", search, 60, 1, true);
        const auto& listing = only<OnlineMemeGalleryResponse>();
        EXPECT_FALSE(listing.error) << search;
        EXPECT_EQ(listing.entries.size(), found) << search;
        for (const auto& entry : listing.entries) {
            // Without words there is nothing to match, and the search below would report every
            // entry as lacking them.
            if (words.empty()) continue;
            EXPECT_TRUE(std::ranges::find_first_of(entry.keywords, words) != entry.keywords.end()) << entry.name;
        }
    }

    answers.clear();
    server().fetchMemeGallery("popular", "", 8, 1, true);
    // A copy and not a reference, because the loop clears `answers` for each picture while still
    // walking these entries.
    const std::vector<OnlineMemeEntry> entries = only<OnlineMemeGalleryResponse>().entries;
    ASSERT_EQ(entries.size(), 8u);
    // Tiles are fetched with a plain HTTP client, past the connection and its listener. The client
    // takes a path, so the service's root is cut from the front of the address.
    httplib::Client tiles(gallery().root());
    std::set<std::string> shown;
    for (const OnlineMemeEntry& entry : entries) {
        const auto tile = tiles.Get(entry.thumbUrl.substr(gallery().root().size()));
        ASSERT_TRUE(tile) << entry.thumbUrl;
        answers.clear();
        server().fetchMeme(entry.imageUrl);
        EXPECT_EQ(asText(only<OnlineMemeResponse>().bytes), tile->body) << entry.name;
        shown.insert(tile->body);
    }
    // If all tiles showed one picture, the comparison above would hold for any entry and prove
    // nothing.
    EXPECT_GT(shown.size(), 1u) << "every tile showed the same picture";
}

TEST_F(ServerTest, ExpiredTokenIsRenewedOnceForADownload) {
    listenToAll();
    server().fetchMemeGallery("popular");
    const std::string image = only<OnlineMemeGalleryResponse>().entries.at(0).imageUrl;
    // The connection still holds the first token, so the download is refused, a second token is
    // fetched and the download is repeated with it. The caller sees one good answer, and the
    // keyring ends up with the new token.
    gallery().expireTokens();
    answers.clear();

    server().fetchMeme(image);
    const auto& picture = only<OnlineMemeResponse>();
    EXPECT_FALSE(picture.error);
    EXPECT_EQ(asText(picture.bytes), GalleryServer::picture());
    EXPECT_EQ(gallery().count("POST", TOKEN), 2);
    EXPECT_EQ(gallery().heard().back().header("Authorization"), "Bearer token-2");
    EXPECT_EQ(storedToken(), "token-2");
}

TEST_F(ServerTest, ServiceThatRefusesEveryTokenIsAskedOnceMoreAndThenReported) {
    gallery().refuseEveryToken();
    listenToAll();
    server().fetchMemeGallery("popular");
    const auto& listing = only<OnlineMemeGalleryResponse>();
    EXPECT_TRUE(listing.error);
    EXPECT_EQ(listing.errorMessage, "invalid_token");
    // One first try and one repeat with a new token, so 2 token requests and 2 listings. A service
    // that goes on refusing must not keep the connection asking.
    EXPECT_EQ(gallery().count("POST", TOKEN), 2);
    EXPECT_EQ(gallery().count("GET", LISTING), 2);
}

TEST_F(ServerTest, PictureRefusedWithAnErrorBodyIsAnErrorAndNotPictureBytes) {
    listenToAll();
    server().fetchMemeGallery("popular");
    const std::string image = only<OnlineMemeGalleryResponse>().entries.at(0).imageUrl;
    gallery().setTwist([](const GalleryServer::Heard& heard) -> std::optional<GalleryServer::Reply> {
        // Only full pictures are refused; tokens and listings still get the service's own answers.
        if (!heard.path.ends_with("/original")) return std::nullopt;
        return GalleryServer::Reply{400, R"({"error":"not_allowed"})"};
    });
    answers.clear();
    server().fetchCutout(image);
    const auto& picture = only<OnlineCutoutResponse>();
    EXPECT_TRUE(picture.error);
    // The error body must not be passed on as if it were the picture.
    EXPECT_TRUE(picture.bytes.empty());
    // A 400 does not count as an expired token, so no second one is fetched.
    EXPECT_EQ(gallery().count("POST", TOKEN), 1);
}

TEST_F(ServerTest, TokenAnswerWithoutATokenFailsAndIsNotStored) {
    gallery().setTwist([](const GalleryServer::Heard& heard) -> std::optional<GalleryServer::Reply> {
        // The token answer has status 200 but lacks the token itself, so the status must not be
        // taken as proof of one.
        if (heard.path != TOKEN) return std::nullopt;
        return GalleryServer::Reply{200, R"({"token_type":"bearer"})"};
    });
    listenToAll();
    server().fetchMemeGallery("popular");
    EXPECT_TRUE(only<OnlineMemeGalleryResponse>().error);
    EXPECT_EQ(storedToken(), std::nullopt);
    // Without a token the listing is not even sent.
    EXPECT_EQ(gallery().count("GET", LISTING), 0);

    gallery().setTwist(nullptr);
    answers.clear();
    // The failure is not remembered: with the twist gone, the next request asks for a token again,
    // the second in all, and succeeds.
    server().fetchMemeGallery("popular");
    EXPECT_FALSE(only<OnlineMemeGalleryResponse>().error);
    EXPECT_EQ(gallery().count("POST", TOKEN), 2);
}

TEST_F(ServerTest, TwoRequestsBeforeATokenMakeOneFetchAndOnlyTheSecondIsAnswered) {
    listenToAll();
    server().fetchMemeGallery("popular");
    // Replaces the meme request while that still waits for the token. The one token fetch then
    // serves the cutouts, and the meme listing is never asked for.
    server().fetchCutoutsGallery("popular");
    EXPECT_FALSE(only<OnlineCutoutsGalleryResponse>().error);
    EXPECT_EQ(gallery().count("POST", TOKEN), 1);
    EXPECT_EQ(gallery().count("GET", LISTING), 0);
}

TEST_F(ServerTest, OnlyTheLaterOfTwoListingsIsAnswered) {
    listenToAll();
    server().fetchMemeGallery("popular");
    // Gets the token first, so that the two listings below do not have to wait for one.
    run->settle();
    answers.clear();
    gallery().setDelay(std::chrono::milliseconds(50));
    gallery().setTwist([](const GalleryServer::Heard& heard) -> std::optional<GalleryServer::Reply> {
        // The page number marks which request an answer belongs to: 7 for "trending", 8 for the
        // other. Reading 8 from the one answer shows that the earlier listing was dropped.
        const int page = heard.param("filter") == "trending" ? 7 : 8;
        return GalleryServer::Reply{200, R"({"meta":{"current_page":)" + std::to_string(page) + "}}"};
    });
    server().fetchMemeGallery("trending");
    server().fetchMemeGallery("new_arrivals");
    EXPECT_EQ(only<OnlineMemeGalleryResponse>().currentPage, 8);
}

TEST_F(ServerTest, CancelDuringTheTokenFetchAnswersNobodyButKeepsTheToken) {
    listenToAll();
    server().fetchMemeGallery("popular");
    // Cancelling drops the listing that waits for the token but not the token fetch, whose result
    // is still worth keeping for the next request.
    server().cancel();
    run->settle();
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(storedToken(), "token-1");
    EXPECT_EQ(gallery().count("GET", LISTING), 0);
}

TEST_F(ServerTest, PredefinedSuggestionsStartWithTheLastSearchOfTheirGallery) {
    listenToAll();
    // The search is remembered for the meme gallery alone: it leads the meme suggestions below and
    // is absent from those for cutouts.
    server().fetchMemeGallery("", "dogs");
    run->settle();
    answers.clear();
    server().fetchPredefinedSuggestions(OnlineGalleryID::MEMES);
    EXPECT_EQ(only<SuggestionsResponse>().entries, (std::vector<std::string>{"dogs", "funny", "cats"}));
    answers.clear();
    server().fetchPredefinedSuggestions(OnlineGalleryID::CUTOUTS);
    EXPECT_EQ(only<SuggestionsResponse>().entries, (std::vector<std::string>{"funny", "cats"}));

    world.serverDown();
    answers.clear();
    server().fetchPredefinedSuggestions(OnlineGalleryID::MEMES);
    const auto& failed = only<SuggestionsResponse>();
    EXPECT_TRUE(failed.error);
    // A failed answer carries gallery 0 and no entries, so not even the remembered search is
    // offered.
    EXPECT_EQ(failed.galleryID, 0);
    EXPECT_TRUE(failed.entries.empty());
}

TEST_F(ServerTest, ClearListenersRemovesOnlyTheLastAdded) {
    Scope second;
    int firstHeard = 0, secondHeard = 0;
    server().addListener(listening.pending([&](const ServerConnectionEvent&) { ++firstHeard; }));
    server().addListener(second.pending([&](const ServerConnectionEvent&) { ++secondHeard; }));
    // In spite of its name this drops just the listener added last, so the first still hears the
    // listing's answer.
    server().clearListeners();
    server().fetchMemeGallery("popular");
    run->settle();
    EXPECT_EQ(firstHeard, 1);
    EXPECT_EQ(secondHeard, 0);
}

TEST_F(ServerTest, HostileServiceWritesNothingOutsideTheCacheAndNothingBadIntoIt) {
    watchTheTrace();
    // The twist holds this by reference and reads it at each request, so assigning a new value
    // changes the next reply. While it is empty the service answers as usual.
    std::optional<GalleryServer::Reply> listing;
    gallery().setTwist([&](const GalleryServer::Heard& heard) -> std::optional<GalleryServer::Reply> {
        return heard.path == LISTING ? listing : std::nullopt;
    });
    listenToAll();
    const GalleryServer::Reply bad[] = {
        {200, "<html><body>Welcome</body></html>", "text/html"},
        {500, R"({"assets":[]})"},
        {200, "", "application/json", true},
    };
    for (const auto& reply : bad) {
        listing = reply;
        answers.clear();
        // Forced, so that each bad reply is really fetched and a cached listing cannot answer for
        // it.
        server().fetchMemeGallery("featured", "", 60, 1, true);
        EXPECT_TRUE(only<OnlineMemeGalleryResponse>().error) << reply.body;
    }
    // The first entry has an id that climbs out of its folder, and the second an original that
    // climbs to the token address. One of the three entries may remain.
    listing = GalleryServer::Reply{200, R"({"assets":[
        {"id":"../../x","thumb":"/thumbs/a.png","original":"a"},
        {"id":"5","thumb":"/thumbs/..","original":"../../../../oauth2/token"},
        {"id":"6","thumb":"/thumbs/..","original":"online_galleries/2/assets/6/original"}]})"};
    answers.clear();
    server().fetchMemeGallery("featured", "", 60, 1, true);
    const auto& hostile = only<OnlineMemeGalleryResponse>();
    ASSERT_EQ(hostile.entries.size(), 1u);
    const OnlineMemeEntry entry = hostile.entries[0];

    const auto thumb = std::make_shared<GalleryFileLoader>();
    bool loaded = false;
    thumb->addEventListener(COMPLETE, listening.pending([&] { loaded = true; }));
    // The entry that was kept is loaded as a client would load it, so its file name and address go
    // through the cache before the folder is inspected.
    thumb->load(GalleryFileType::ONLINE_MEME_THUMB, entry.thumbUrl, entry.fileName);
    run->settle();
    EXPECT_FALSE(loaded);  // the address ends at the service's root, where there is no picture

    const Path cache = folders().cache;
    // Searches the whole home folder and not just the cache, so a file written elsewhere in it is
    // found too. The settings, server.json, thumbnails directly in their folder and the cached
    // listing are expected; anything else fails.
    for (const auto& file : std::filesystem::recursive_directory_iterator(world.home())) {
        if (!file.is_regular_file()) continue;
        const Path& path = file.path();
        const bool expected = path.filename() == "services.ini" || path.filename() == "server.json" ||
                              path.parent_path() == cache / "memes_thumbs" || path == cache / "json/meme_gallery.json";
        EXPECT_TRUE(expected) << path;
    }
    expectNoSecretOutOfTheKeyring();
}

TEST_F(ServerTest, WithoutSettingsEveryRequestFailsAtOnceAndNothingIsSent) {
    std::filesystem::remove(Folders::underHome(world.home()).config / "services.ini");
    // The context has to be built anew so that it starts without the settings file. The request
    // then fails before even a token is asked for.
    restart();
    server().fetchMemeGallery("featured", "", 60, 1, false);
    EXPECT_TRUE(only<OnlineMemeGalleryResponse>().error);
    EXPECT_TRUE(gallery().heard().empty());
}

TEST_F(ServerTest, OfflineTheMemeListingIsTheDesktopFileAndNothingReachesTheService) {
    const auto folder = world.home() / "Desktop" / "meme offline";
    EXPECT_FALSE(OfflineMemeGalleryRequest().build()) << "the switch is off by default";
    EXPECT_FALSE(offlineAddress("meme_gallery.json"));

    // Opened for appending, so the settings already in the file stay and just the switch is added.
    std::ofstream(Folders::underHome(world.home()).config / "services.ini", std::ios::app)
        << "\n[gallery]\nwork_offline = true\n";
    std::filesystem::create_directories(folder / "pics");
    std::ofstream(folder / "meme_gallery.json") << R"({"assets":[
        {"id":"1","name":"One","original":"pics/1.png","thumb":"pics/1_t.png"},
        {"id":"2","name":"Away","original":"/etc/passwd","thumb":"pics/2_t.png"}]})";
    std::ofstream(folder / "pics" / "1.png") << "picture";
    // From here on the context is one that started with the switch on.
    restart();
    const int heardBefore = static_cast<int>(gallery().heard().size());
    const OfflineMemeGalleryRequest request;
    // No token is needed, since the listing comes from a file.
    EXPECT_FALSE(request.requiresAccessToken());
    EXPECT_TRUE(request.requiresCaching);
    EXPECT_EQ(request.cacheFilename, "meme_gallery.json");

    // Filter, search, page size and page make no difference offline: page 3 for "dogs" still gives
    // the file's listing. One of its two entries is left, as the other names an original outside
    // the folder.
    server().fetchMemeGallery("popular", "dogs", 10, 3);
    const auto& listing = only<OnlineMemeGalleryResponse>();
    ASSERT_EQ(listing.entries.size(), 1u);
    const OnlineMemeEntry& entry = listing.entries.front();
    EXPECT_EQ(entry.fileName, "pics/1.png");
    EXPECT_EQ(entry.imageUrl, "file://" + (folder / "pics" / "1.png").string());
    EXPECT_EQ(entry.thumbUrl, "file://" + (folder / "pics" / "1_t.png").string());
    // An offline search is not remembered as the last one.
    EXPECT_EQ(server().lastMemeSearch(), "");
    EXPECT_EQ(static_cast<int>(gallery().heard().size()), heardBefore);

    // Only files of the folder are read, whatever an address says.
    std::map<std::string, bool> read;
    for (const std::string& address :
         std::vector<std::string>{entry.imageUrl, "file:///etc/passwd", "file://" + folder.string() + "/../x",
                                  (folder / "pics" / "1.png").string()}) {
        // The address is captured by value, because the list it comes from is gone by the time
        // settle() delivers the results.
        readOffline(address, listening.pending([&read, address](Result<Bytes> bytes) { read[address] = bool(bytes); }));
    }
    run->settle();
    EXPECT_EQ(read.size(), 4u);
    EXPECT_EQ(std::ranges::count_if(read, [](const auto& entry) { return entry.second; }), 1);
    EXPECT_TRUE(read[entry.imageUrl]);
}

}  // namespace
}  // namespace varnelt::online
