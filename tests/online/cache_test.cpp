/*
 * Runs the gallery file loader against a test server and compares what it raises, how many
 * requests the server counted and which files the cache folder holds afterwards. The fixture's
 * helpers start a load and then settle the run, because events are expected only while it settles,
 * and hand back an outcome that is blank again for the next load. A reply put in the map under a
 * path replaces the server's own answer for that path. The later tests go past the loader to the
 * files manager, whose walk is announced through the facade, and to the function that turns a name
 * into a cache path.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "online/cache/gallery_file_loader.h"
#include "online/cache/gallery_files.h"
#include "support/online/online_world.h"

namespace varnelt::online {
namespace {

using test::GalleryServer;

constexpr auto MEME = GalleryFileType::ONLINE_MEME_THUMB;

// What one load raised. Both fields at their defaults mean that neither event came, which is what
// a stopped load has to give.
struct Outcome {
    bool complete = false;
    std::string failure;
};

class CacheTest : public testing::Test {
protected:
    CacheTest() {
        listen(COMPLETE, [this] { outcome.complete = true; });
        // The map is searched at each request, so a test may change a reply between two loads.
        // With no entry for the path, `nullopt` leaves the server to give its own answer.
        gallery().setTwist([this](const GalleryServer::Heard& heard) -> std::optional<GalleryServer::Reply> {
            const auto found = replies.find(heard.path);
            if (found == replies.end()) return std::nullopt;
            return found->second;
        });
    }

    template <class Body, class Function>
    void listen(const Event<Body>& event, Function function) {
        loader->addEventListener(event, scope.pending(std::move(function)));
    }
    Outcome settle() {
        // Listening for errors starts here, after load(), so on a fresh loader an error raised
        // inside load() would go unheard and a test that expects a failure would fail.
        listen(GalleryFileLoader::IO_ERROR, [this](const Error& error) { outcome.failure = error.message; });
        run->settle();
        // The exchange empties `outcome` while returning it. Without that, the completion of one
        // load would make the next look complete as well.
        return std::exchange(outcome, {});
    }
    Outcome loadThumb(const std::string& path, const std::string& name) {
        loader->load(MEME, gallery().root() + path, name);
        EXPECT_FALSE(outcome.complete || !outcome.failure.empty()) << "answered inside load()";
        return settle();
    }
    // The cache name is fixed, so listings from different paths compete for the same file,
    // json/meme_gallery.json. The listing test relies on this to see whether a bad answer
    // overwrites a good one.
    Outcome loadListing(const std::string& path, bool forceLoad) {
        loader->load(GalleryFileType::JSON, HttpRequest{.url = gallery().root() + path}, "meme_gallery.json",
                     forceLoad);
        return settle();
    }
    GalleryServer& gallery() { return world.server(); }
    Path cached(const std::string& path) const { return folders().cache / path; }
    std::vector<Path> cachedFiles() const {
        std::vector<Path> found;
        // The directory iterator throws on a folder that does not exist, and the cache folder may
        // not have been made yet, so that case counts as no files.
        if (!std::filesystem::exists(folders().cache)) return found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folders().cache)) {
            if (entry.is_regular_file()) found.push_back(entry.path());
        }
        return found;
    }

    // Order matters: `run` is started from `world`, and members are destroyed in reverse, so
    // `scope` goes before the `outcome` that the listeners write to, and `world` goes last.
    test::OnlineWorld world;
    std::unique_ptr<test::TestContext> run = world.start();
    std::shared_ptr<GalleryFileLoader> loader = std::make_shared<GalleryFileLoader>();
    std::map<std::string, GalleryServer::Reply> replies;
    Outcome outcome;
    Scope scope;
};

TEST_F(CacheTest, ThumbnailIsDownloadedOnceAndThenReadFromDisk) {
    for (int load = 0; load < 2; ++load) {
        EXPECT_TRUE(loadThumb("/thumbs/1.png?5", "1.png").complete);
        EXPECT_EQ(loader->content().width(), 2);
    }
    // Two loads and one request, so the second picture came from disk. The address asked for ends
    // in "?5", but the count goes by the path without the query.
    EXPECT_EQ(gallery().count("GET", "/thumbs/1.png"), 1);
    EXPECT_TRUE(std::filesystem::is_regular_file(cached("memes_thumbs/1.png")));
    loader->stop();
    // Stopping also lets go of content that had already loaded.
    EXPECT_FALSE(loader->content());
}

TEST_F(CacheTest, OnlyWhatDecodesIsCachedAndNothingLeavesTheCacheFolder) {
    // Status alone does not decide: the first reply is a 200 that holds a web page, and it has to
    // fail like the 404 and leave no file behind.
    replies["/html"] = {200, "<html><body>Sign in</body></html>", "text/html"};
    replies["/gone"] = {404, "Not found", "text/plain"};
    replies["/broken"] = {500, "Oops", "text/plain"};
    replies["/refused"] = {401, R"({"error":"invalid_token"})"};
    replies["/endless"] = {200, "", "application/json", true};
    for (const char* path : {"/html", "/gone", "/broken", "/refused", "/endless"}) {
        EXPECT_FALSE(loadThumb(path, "bad.png").failure.empty()) << path;
    }
    EXPECT_TRUE(cachedFiles().empty());

    // Names that cannot be used as they are do not make the load fail. The picture still arrives
    // and is kept directly in the type's folder under a 64-character name.
    for (const char* name : {"..", "../../x", "/etc/passwd", "a?b=1", ""}) {
        EXPECT_TRUE(loadThumb("/thumbs/7.png", name).complete) << name;
    }
    EXPECT_TRUE(loadThumb("/thumbs/9.png", "abc_n.jpg?x=1").complete);
    for (const Path& file : cachedFiles()) {
        EXPECT_EQ(file.parent_path(), folders().cache / "memes_thumbs");
        EXPECT_EQ(file.filename().string().size(), 64u) << file;
    }
    // Five names from the loop and one with a query make 6 files, so no two of the names ended up
    // sharing one.
    EXPECT_EQ(cachedFiles().size(), 6u);
    EXPECT_FALSE(std::filesystem::exists(folders().home / "x"));
}

TEST_F(CacheTest, CachedFileThatFailsIsDroppedAndTheNextLoadDownloads) {
    std::filesystem::create_directories(cached("memes_thumbs"));
    // A cached file that does not decode fails the load and is deleted, with no download in its
    // place. Two such rounds therefore leave the request count at 0, and the third load, finding
    // no file, makes it 1.
    for (const std::string content : {"", "not a picture"}) {
        std::ofstream(cached("memes_thumbs/2.png")) << content;
        EXPECT_FALSE(loadThumb("/thumbs/2.png", "2.png").failure.empty());
        EXPECT_FALSE(std::filesystem::exists(cached("memes_thumbs/2.png")));
    }
    EXPECT_EQ(gallery().count("GET", "/thumbs/2.png"), 0);
    EXPECT_TRUE(loadThumb("/thumbs/2.png", "2.png").complete);
    EXPECT_EQ(gallery().count("GET", "/thumbs/2.png"), 1);
}

TEST_F(CacheTest, FolderInTheWayIsNotACachedFileAndCostsOnlyTheCaching) {
    // A folder holds the very name the picture would be cached under. It does not count as a
    // cached file and nothing can be stored in its place, so both loads download and the count is
    // 2.
    std::filesystem::create_directories(cached("memes_thumbs/3.png"));
    for (int load = 0; load < 2; ++load) EXPECT_TRUE(loadThumb("/thumbs/3.png", "3.png").complete);
    EXPECT_EQ(gallery().count("GET", "/thumbs/3.png"), 2);
}

TEST_F(CacheTest, ListingIsKeptOnlyWhenItIsCleanAndForcingDownloadsAgain) {
    const std::string first = R"({"meta":{"current_page":1},"assets":[]})";
    replies["/listing"] = {200, first};
    replies["/refused"] = {401, R"({"error":"invalid_token"})"};
    replies["/html"] = {200, "<html>", "text/html"};
    replies["/error"] = {200, R"({"error":"maintenance"})"};

    // Unlike a thumbnail, a listing refused with 401 still completes, so the caller has to look at
    // the status and the text. It is not cached, and neither is a 200 whose JSON carries an error.
    EXPECT_TRUE(loadListing("/refused", true).complete);
    EXPECT_EQ(loader->status(), 401);
    EXPECT_EQ(asText(loader->data()), R"({"error":"invalid_token"})");
    EXPECT_TRUE(loadListing("/html", true).complete);
    EXPECT_TRUE(loadListing("/error", true).complete);
    EXPECT_TRUE(cachedFiles().empty());

    EXPECT_TRUE(loadListing("/listing", false).complete);
    // The server now has page 2, yet the unforced load returns the page 1 text from the file and
    // the count stays at 1.
    replies["/listing"] = {200, R"({"meta":{"current_page":2},"assets":[]})"};
    EXPECT_TRUE(loadListing("/listing", false).complete);
    EXPECT_EQ(asText(loader->data()), first);
    EXPECT_EQ(gallery().count("GET", "/listing"), 1);

    // Forcing replaces the cached page 1 with page 2. The refused answer that follows must leave
    // that file alone, which the next unforced load shows by reading page 2.
    EXPECT_TRUE(loadListing("/listing", true).complete);
    EXPECT_EQ(gallery().count("GET", "/listing"), 2);
    EXPECT_TRUE(loadListing("/refused", true).complete);
    EXPECT_TRUE(loadListing("/listing", false).complete);
    EXPECT_EQ(asText(loader->data()), R"({"meta":{"current_page":2},"assets":[]})");

    std::ofstream(cached("json/meme_gallery.json")) << "{damaged";
    EXPECT_FALSE(loadListing("/listing", false).failure.empty());
    EXPECT_FALSE(std::filesystem::exists(cached("json/meme_gallery.json")));
}

TEST_F(CacheTest, StoppedOrMisusedLoadsRaiseNothing) {
    loader->load(MEME, gallery().root() + "/thumbs/4.png", "4.png");
    // The load is stopped before the run has settled, so its answer must not turn into a
    // completion.
    loader->stop();
    EXPECT_FALSE(settle().complete);
    // A JSON load given just an address raises neither completion nor error.
    loader->load(GalleryFileType::JSON, gallery().root() + "/thumbs/4.png");
    const Outcome misused = settle();
    EXPECT_FALSE(misused.complete || !misused.failure.empty());
}

TEST_F(CacheTest, WalkListsEveryCachedFileFolderByFolderAndThenTellsTheFacadeOnce) {
    GalleryFilesManager* manager = GalleryFilesManager::instance();
    const auto proxy = run->facade().retrieveProxy<GalleryFilesProxy>();
    ASSERT_TRUE(manager && proxy);
    EXPECT_EQ(manager, proxy->manager().get());
    ASSERT_TRUE(manager->cacheXML("memes_thumbs/deeper/b.xml", "<ü/>"));
    ASSERT_TRUE(manager->cacheJSON("json/meme_gallery.json", "{}"));
    ASSERT_TRUE(manager->cache("top.png", asBytes("png")));
    ASSERT_TRUE(manager->cache("memes_thumbs/a.png", asBytes("png")));
    std::ifstream xml(cached("memes_thumbs/deeper/b.xml"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(xml), {}), "<ü/>");

    int told = 0;
    run->facade().addEventListener(GalleryFilesProxy::INIT.event, scope.pending([&] { ++told; }));
    // Both walks start before the run settles, and they have to end in one announcement, made
    // later and not inside the call.
    manager->store().walk();
    manager->store().walk();
    EXPECT_EQ(told, 0) << "told inside walk()";
    run->settle();
    EXPECT_EQ(told, 1);
    // The files of a folder come before those of its subfolders: top.png first, then json, then
    // memes_thumbs with a.png ahead of deeper/b.xml.
    EXPECT_EQ(manager->store().cachedFiles(),
              (std::vector<std::string>{"top.png", "json/meme_gallery.json", "memes_thumbs/a.png",
                                        "memes_thumbs/deeper/b.xml"}));
}

TEST(CachePaths, OrdinaryNamesStayAndOthersAreHashed) {
    EXPECT_EQ(cachePathOf(GalleryFileType::ONLINE_CUTOUT_THUMB, "cat.png"), "cutouts_thumbs/cat.png");
    EXPECT_EQ(cachePathOf(GalleryFileType::JSON, "cutotus_gallery.json"), "json/cutotus_gallery.json");
    // The replaced name depends on the name alone and not on the type. Cutting 10 characters, the
    // length of "instagram/", leaves the bare file name to compare.
    EXPECT_EQ(cachePathOf(GalleryFileType::FACEBOOK_PICTURE, "abc_n.jpg?x=1"),
              "facebook/" + cachePathOf(GalleryFileType::INSTAGRAM_PICTURE, "abc_n.jpg?x=1").substr(10));
    // Two odd names that differ by one slash must not fall together on one path.
    EXPECT_NE(cachePathOf(MEME, ".."), cachePathOf(MEME, "../"));
}

}  // namespace
}  // namespace varnelt::online
