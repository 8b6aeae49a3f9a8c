/*
 * Checks both directions of the gallery service's API: how requests become a method, address,
 * variables and headers, and how response bodies become typed answers. The ApiTest cases build
 * requests and parse literal bodies directly, taking from the test world the root address that is
 * expected in front of service paths. The remaining tests need no fixture and cover the rules for
 * file names, picture extensions and the settings text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "online/api/addresses.h"
#include "online/api/requests.h"
#include "online/settings/service_settings.h"
#include "support/online/online_world.h"

namespace varnelt::online {
namespace {

using testing::ElementsAre;
using testing::Pair;
using testing::UnorderedElementsAre;

class ApiTest : public testing::Test {
protected:
    template <class Answer>
    std::shared_ptr<const Answer> read(ResponseClass kind, std::string_view body) {
        // Null when readResponse gives no answer, and also when the answer made for this kind is
        // not an Answer, so a wrong pairing of the two fails as a null pointer.
        return std::dynamic_pointer_cast<const Answer>(readResponse(kind, asBytes(body), root));
    }

    test::OnlineWorld world;
    // Declared between world and root on purpose of order: members are initialised top down, so
    // world must exist first, and run is destroyed before it.
    std::unique_ptr<test::TestContext> run = world.start();
    const std::string root = world.server().root();
};

TEST_F(ApiTest, ListingsAskForTheirPageAndOnlyTheFirstFeaturedPageIsCacheable) {
    const OnlineMemeGalleryRequest featured("featured", "", 60, 1);
    const auto built = featured.build();
    ASSERT_TRUE(built);
    EXPECT_EQ(built->method, HttpMethod::Get);
    EXPECT_EQ(built->url, root + "/api/v1/online_galleries/2");
    EXPECT_THAT(built->variables, UnorderedElementsAre(Pair("with_captions", "true"), Pair("filter", "featured"),
                                                       Pair("per_page", "60"), Pair("page", "1")));
    EXPECT_TRUE(featured.requiresCaching);
    EXPECT_EQ(featured.cacheFilename, "meme_gallery.json");
    EXPECT_EQ(OnlineCutotusGalleryRequest("featured").cacheFilename, "cutotus_gallery.json");

    // Either a later page or a search word is enough to turn caching off, even with the featured
    // filter.
    EXPECT_FALSE(OnlineMemeGalleryRequest("featured", "", 60, 2).requiresCaching);
    EXPECT_FALSE(OnlineMemeGalleryRequest("featured", "cats").requiresCaching);
    // With no arguments the filter variable is left out altogether, not sent empty, and the
    // listing asks for 50 entries from page 1.
    EXPECT_THAT(OnlineCutotusGalleryRequest().variables(),
                ElementsAre(Pair("with_captions", "true"), Pair("per_page", "50"), Pair("page", "1")));
    EXPECT_EQ(PredefinedSuggestionsRequest(3).build()->url, root + "/api/v1/online_galleries/3/suggested");
    EXPECT_THAT(SuggestionsRequest(2, "ca").variables(), ElementsAre(Pair("suggestions", "ca")));
}

TEST_F(ApiTest, TokenRequestCarriesTheClientsCredentialsAndNoToken) {
    const ClientTokentRequest token;
    const auto built = token.build();
    ASSERT_TRUE(built);
    EXPECT_EQ(built->method, HttpMethod::Post);
    EXPECT_EQ(built->url, root + "/api/v1/oauth2/token");
    EXPECT_THAT(built->variables,
                ElementsAre(Pair("grant_type", "client_credentials"), Pair("client_id", test::GalleryServer::CLIENT_ID),
                            Pair("client_secret", test::GalleryServer::CLIENT_SECRET)));
    // This request is the one that obtains a token, so it has to be sendable before there is any.
    EXPECT_TRUE(built->headers.empty());
    EXPECT_FALSE(token.requiresAccessToken());

    OnlineMemeRequest picture("online_galleries/2/assets/7/original");
    picture.setAccessToken("old");
    // A later token replaces the earlier one: after two calls there is still a single
    // Authorization header, carrying "new".
    picture.setAccessToken("new");
    EXPECT_THAT(picture.build()->headers, ElementsAre(Pair("Authorization", "Bearer new")));
}

TEST_F(ApiTest, PicturesAreOnlyFetchedUnderTheApiBase) {
    // Encoded forms count like plain ones: "a%2F..%2Fb" decodes to "a/../b" and is refused just as
    // "../oauth2/token" is. A refused address, the empty one included, makes build() return
    // nothing.
    for (const char* image : {"../oauth2/token", "/elsewhere", "https://evil.example/x", "a/%2e%2e/%2E%2E/b",
                              "a%2F..%2Fb", "a\\b", "a b", ""}) {
        EXPECT_FALSE(OnlineMemeRequest(image).build()) << image;
    }
    EXPECT_EQ(OnlineCutoutRequest("online_galleries/3/assets/9/original?v=2").build()->url,
              root + "/api/v1/online_galleries/3/assets/9/original?v=2");
}

TEST_F(ApiTest, ServiceErrorsAndPageFieldsAreRead) {
    // Pages are the count divided by the page size, rounded up: 101 / 50 gives 3, and 2147483647 /
    // 50 = 42949672.94 gives 42949673. A page size of 0 or a count that is text gives 0 pages. A
    // fractional next page loses its fraction, 3.7 becoming 3, and -1e12 is held at the smallest
    // int.
    const struct {
        std::string_view body;
        int numPages, nextPage;
    } metas[] = {
        {R"({"meta":{"total_count":101,"per_page":50,"current_page":1,"next_page":2}})", 3, 2},
        {R"({"meta":{"total_count":101,"per_page":0,"next_page":null}})", 0, 0},
        {R"({"meta":{"total_count":"many","per_page":2.9,"next_page":3.7}})", 0, 3},
        // Beyond an int, the count is the largest int, and its pages are rounded up without overflowing.
        {R"({"meta":{"total_count":3e9,"per_page":50,"next_page":-1e12}})", 42949673, -2147483647 - 1},
        {R"({"assets":[]})", 0, 0},
    };
    for (const auto& [body, numPages, nextPage] : metas) {
        const auto answer = read<OnlineMemeGalleryResponse>(ResponseClass::OnlineMemeGallery, body);
        ASSERT_TRUE(answer) << body;
        EXPECT_EQ(answer->numPages, numPages) << body;
        EXPECT_EQ(answer->nextPage, nextPage) << body;
    }

    // An error wins over the rest of the body: the asset listed beside it is not turned into an
    // entry.
    const auto refused =
        read<OnlineMemeGalleryResponse>(ResponseClass::OnlineMemeGallery,
                                        R"({"error":"invalid_token","assets":[{"id":1,"thumb":"/t","original":"o"}]})");
    EXPECT_TRUE(refused->error);
    EXPECT_EQ(refused->errorMessage, "invalid_token");
    EXPECT_TRUE(refused->entries.empty());
    // Values that are false, zero, empty or null do not count as errors. An empty body still gives
    // an answer, since the result is dereferenced here.
    for (const char* harmless : {R"({"error":false})", R"({"error":0})", R"({"error":""})", R"({"error":null})", ""}) {
        EXPECT_FALSE(read<QVResponse>(ResponseClass::Suggestions, harmless)->error) << harmless;
    }
    // A listing must parse, so markup gives no answer at all, whereas a picture response takes the
    // same bytes unchanged.
    EXPECT_EQ(readResponse(ResponseClass::OnlineMemeGallery, asBytes("<html>"), root), nullptr);
    const auto picture = read<OnlineMemeResponse>(ResponseClass::OnlineMeme, "<html>");
    EXPECT_EQ(asText(picture->bytes), "<html>");

    const auto suggestions =
        read<SuggestionsResponse>(ResponseClass::Suggestions, R"({"id":3,"suggestions":["dog","cat"]})");
    EXPECT_EQ(suggestions->galleryID, 3);
    EXPECT_THAT(suggestions->entries, ElementsAre("dog", "cat"));
    EXPECT_EQ(read<ClientTokenResponse>(ResponseClass::ClientToken, R"({"access_token":"abc"})")->token, "abc");
}

TEST_F(ApiTest, EntriesKeepTheServiceOriginAndDropWhatCouldLeaveIt) {
    // Only 17, 18 and 19 survive. The others have an id that is a path, a thumb or preview that
    // could lead to another host, an original that climbs out of its base, or no preview.
    // "@evil.example" matters because text appended to the root could turn the real host into the
    // user part of the address.
    const auto answer = read<OnlineCutoutsGalleryResponse>(ResponseClass::OnlineCutoutsGallery, R"({"assets":[
        {"id":17,"name":"Cat","keywords":["a","b"],"thumb":"/pics/cat.png?17","original":"x/17","preview":"/p/17.png"},
        {"id":"18","thumb":"/pics/dog.png","original":"x/18","preview":"/p/18.png"},
        {"id":"19","thumb":"/pics/..","original":"x/19","preview":"/p/19.png"},
        {"id":"../../x","thumb":"/t.png","original":"x/20","preview":"/p.png"},
        {"id":21,"thumb":"//evil.example/t.png","original":"x/21","preview":"/p.png"},
        {"id":22,"thumb":"@evil.example/t.png","original":"x/22","preview":"/p.png"},
        {"id":23,"thumb":"/t.png","original":"../../oauth2/token","preview":"/p.png"},
        {"id":24,"thumb":"/t.png","original":"x/24","preview":"https://evil.example/p.png"},
        {"id":25,"thumb":"/t.png","original":"x/25"}
    ]})");
    ASSERT_EQ(answer->entries.size(), 3u);
    const OnlineCutoutEntry& cat = answer->entries[0];
    EXPECT_EQ(cat.id, "17");
    EXPECT_EQ(cat.name, "Cat");
    EXPECT_THAT(cat.keywords, ElementsAre("a", "b"));
    // The last segment of the thumb's path without its query: "/pics/cat.png?17" gives "cat.png".
    EXPECT_EQ(cat.fileName, "cat.png");
    EXPECT_EQ(cat.thumbUrl, root + "/pics/cat.png?17");
    EXPECT_EQ(cat.previewURL, root + "/p/17.png");
    EXPECT_EQ(cat.imageUrl, "x/17");
    EXPECT_FALSE(cat.downloaded);
    EXPECT_EQ(answer->entries[1].fileName, "dog.png");
    // The segment is passed on as it stands, so fileName can be something isOrdinaryName refuses.
    EXPECT_EQ(answer->entries[2].fileName, "..");
}

TEST_F(ApiTest, ACutoutIsListedOnlyWhenItsIdCanNameTheUsersCutout) {
    const std::string longest(64, 'a');
    // The first three are listed as cutouts: letters and digits only, at most 64 characters. The
    // next four each contain another character, and the last is 65 long.
    const std::vector<std::string> ids{"17", "Ab3", longest, "a_b", "7_t", "a.b", "a-b", longest + "a"};
    std::string assets;
    for (const std::string& id : ids) {
        assets += std::string(assets.empty() ? "" : ",") + R"({"id":")" + id +
                  R"(","thumb":"/t.png","original":"x/1","preview":"/p.png"})";
    }
    const std::string body = R"({"assets":[)" + assets + "]}";
    const auto idsIn = [](const auto& entries) {
        std::vector<std::string> found;
        for (const auto& entry : entries) found.push_back(entry.id);
        return found;
    };
    EXPECT_THAT(idsIn(read<OnlineCutoutsGalleryResponse>(ResponseClass::OnlineCutoutsGallery, body)->entries),
                ElementsAre("17", "Ab3", longest));
    // A meme's id only names a file of the cache, which takes all of these but the longest.
    EXPECT_EQ(read<OnlineMemeGalleryResponse>(ResponseClass::OnlineMemeGallery, body)->entries.size(), ids.size());
}

TEST(Addresses, OrdinaryNamesAreThoseSafeAsFileNames) {
    for (const char* name : {"cat.png", "17", "a_b-c.JPG"}) EXPECT_TRUE(isOrdinaryName(name)) << name;
    for (const char* name : {"", ".", "..", ".hidden", "a/b", "a?b=1", "a b", "../../x", "a\\b"}) {
        EXPECT_FALSE(isOrdinaryName(name)) << name;
    }
    // Every character is acceptable here, so it is the length alone that refuses the name.
    EXPECT_FALSE(isOrdinaryName(std::string(200, 'a')));
}

TEST(Addresses, APictureKeepsAShortPlainExtensionAndTakesItsFormatsOtherwise) {
    const std::string png = "\x89PNG\r\n\x1A\n";
    // These bytes make "png" the sign of the fallback: "a.toolongname" and the full address ending
    // in "1.jpg?x=1" get their extension from the content. A short name without a dot, "noext", is
    // itself taken as the extension.
    const ByteView pngBytes = asBytes(png);
    struct Case {
        std::string_view name;
        std::string_view extension;
    };
    for (const auto& [name, extension] :
         {Case{"1234.jpg", "jpg"}, Case{"a.b.JPEG", "JPEG"}, Case{"photo.png?size=2", "png"},
          Case{"x.../../evil", "png"}, Case{"https://cdn.example/p/1.jpg?x=1", "png"}, Case{"noext", "noext"},
          Case{"a.toolongname", "png"}, Case{"a.", "png"}}) {
        EXPECT_EQ(pictureExtension(name, pngBytes), extension) << name;
    }
    // With neither a usable extension in the name nor bytes to recognise, the result is "jpg".
    EXPECT_EQ(pictureExtension("x.e/x", ByteView{}), "jpg");
}

TEST(ServiceSettings, SectionsAndKeysAreReadAndEverythingElseIgnored) {
    // A key ends at the first equals sign, so "x=y==" stays whole. A comment mark cuts a value
    // only after a space: "abc # issued to us" becomes "abc", while ";x" stays part of the host.
    // Trailing spaces and the carriage return are trimmed, and the address literals join into one
    // line.
    const auto settings = ServiceSettings::parse(
        "; comment\n[gallery]\nhost = https://g.example \r\nclient_id=0a1b\nclient_secret = x=y==\nother = 1\n"
        "[instagram]\nclient_id = abc # issued to us\napi_host = https://api.example;x\n[store]\naddress = "
        "https://store/app\n"
        "[facebook]\napp_id = 123\nnonsense line\n");
    EXPECT_EQ(settings.gallery.host, "https://g.example");
    EXPECT_EQ(settings.gallery.clientId, "0a1b");
    EXPECT_EQ(settings.gallery.clientSecret, "x=y==");
    EXPECT_EQ(settings.instagram.clientId, "abc");
    EXPECT_EQ(settings.instagram.apiHost, "https://api.example;x");
    EXPECT_EQ(settings.facebook.appId, "123");
    EXPECT_EQ(settings.storeAddress, "https://store/app");
    EXPECT_FALSE(settings.gallery.workOffline);
    EXPECT_TRUE(ServiceSettings::parse("[gallery]\nwork_offline = true ; for trying\n").gallery.workOffline);
    EXPECT_FALSE(ServiceSettings::parse("[gallery]\nwork_offline = no\n").gallery.workOffline);
}

}  // namespace
}  // namespace varnelt::online
