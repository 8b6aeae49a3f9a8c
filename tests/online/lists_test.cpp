/*
 * Checks how list models collect pages from a test gallery server and how the proxy that creates
 * them finds and destroys them by id. A fetch goes out through the server connection and its
 * answer arrives while the run settles, so tests settle before they look at pages. A shared
 * counter of completion events shows whether a model took an answer. The connection is common to
 * the models and the tests, so a request made on it directly can reach a model that waits for
 * something else.
 */
#include <gtest/gtest.h>

#include "catalog/lists/list_proxies.h"
#include "online/lists/online_lists.h"
#include "online/server/server_connection.h"
#include "support/catalog/test_catalog.h"
#include "support/online/online_world.h"

namespace varnelt::online {
namespace {

using test::GalleryServer;

class ListsTest : public testing::Test {
protected:
    OnlineListsProxy& lists() { return *run->facade().retrieveProxy<OnlineListsProxy>(); }
    ServerConnection& server() { return *run->facade().retrieveProxy<ServerProxy>()->server(); }

    // `type` has to be the one that makes a `Model`: for another class the cast gives null, and
    // the listener is added through that pointer at once.
    template <class Model>
    std::shared_ptr<Model> model(int type, const std::string& id, int perPage) {
        auto made = std::dynamic_pointer_cast<Model>(lists().createModel(type, id, perPage));
        made->addEventListener(COMPLETE, scope.pending([this] { ++completes; }));
        return made;
    }

    test::OnlineWorld world;
    std::unique_ptr<test::TestContext> run = world.start();
    int completes = 0;
    Scope scope;
};

TEST_F(ListsTest, PagesArriveOneByOneUntilTheServiceHasNoMore) {
    const auto memes = model<MemeListModel>(OnlineListsProxy::TYPE_MEME_GALLERY, "OnlineGalleryTab", 60);
    memes->filter = "popular";
    memes->fetch();
    run->settle();
    EXPECT_EQ(completes, 1);
    ASSERT_EQ(memes->pages().size(), 1u);
    EXPECT_EQ(memes->lastPage().size(), 60u);
    EXPECT_EQ(memes->page(), 1);
    EXPECT_TRUE(memes->nextPage());

    memes->fetchNext();
    run->settle();
    memes->fetchNext();
    run->settle();
    EXPECT_EQ(completes, 3);
    EXPECT_EQ(memes->page(), 3);
    // Two full pages of 60 came before, so the third holds what is left of the assets, and with it
    // the paging ends.
    EXPECT_EQ(memes->lastPage().size(), GalleryServer::ASSETS - 120u);
    EXPECT_FALSE(memes->nextPage());
    EXPECT_EQ(world.server().heard().back().param("page"), "3");

    // Fetching anew empties the pages at once, before any answer, and then starts again from a
    // single page.
    memes->fetch();
    EXPECT_TRUE(memes->pages().empty());
    run->settle();
    EXPECT_EQ(memes->pages().size(), 1u);
    EXPECT_EQ(lists().getModel("OnlineGalleryTab"), memes);
    // The id exists, but its model is of another class, so the typed lookup gives null.
    EXPECT_EQ(lists().getModel<CutoutListModel>("OnlineGalleryTab"), nullptr);
}

// A first page that fails is an empty page that ends the paging; a next page that fails adds nothing and keeps the
// paging, so that it is asked for again.
TEST_F(ListsTest, AFailedFirstPageIsEmptyAndAFailedNextPageKeepsThePaging) {
    const auto memes = model<MemeListModel>(OnlineListsProxy::TYPE_MEME_GALLERY, "OnlineGalleryTab", 60);
    memes->filter = "popular";
    memes->fetch();
    run->settle();
    EXPECT_FALSE(memes->failed());
    world.server().setTwist([](const GalleryServer::Heard&) {
        return GalleryServer::Reply{503, "down", "text/plain"};
    });
    memes->fetchNext();
    run->settle();
    EXPECT_TRUE(memes->failed());
    // The failed page raises completion too, taking the count from 1 to 2. Listeners need failed()
    // to tell the two apart.
    EXPECT_EQ(completes, 2);
    ASSERT_EQ(memes->pages().size(), 1u);
    EXPECT_EQ(memes->lastPage().size(), 60u);
    EXPECT_TRUE(memes->nextPage());
    EXPECT_EQ(memes->page(), 1);

    world.server().setTwist({});
    // page() stayed at 1 after the failure, so this asks for page 2 again and not for page 3.
    memes->fetchNext();
    run->settle();
    EXPECT_FALSE(memes->failed());
    ASSERT_EQ(memes->pages().size(), 2u);
    EXPECT_EQ(memes->page(), 2);
    EXPECT_EQ(world.server().heard().back().param("page"), "2");

    world.serverDown();
    memes->fetch();
    run->settle();
    EXPECT_TRUE(memes->failed());
    ASSERT_EQ(memes->pages().size(), 1u);
    EXPECT_TRUE(memes->lastPage().empty());
    EXPECT_FALSE(memes->nextPage());
}

TEST_F(ListsTest, AnswerOfAnotherKindStopsTheListeningAndChangesNothing) {
    const auto memes = model<MemeListModel>(OnlineListsProxy::TYPE_MEME_GALLERY, "OnlineGalleryTab", 60);
    memes->fetch();
    // Made before the listing has been answered, so what reaches the waiting model is an answer of
    // another class.
    server().fetchPredefinedSuggestions(OnlineGalleryID::MEMES);
    run->settle();
    EXPECT_EQ(completes, 0);
    EXPECT_TRUE(memes->pages().empty());

    // The model has stopped listening, so even a meme listing, the kind it could use, leaves the
    // count at 0.
    server().fetchMemeGallery("popular");
    run->settle();
    EXPECT_EQ(completes, 0);
}

TEST_F(ListsTest, DestroyingModelsByIdRemovesEveryOneOfThem) {
    const auto first = lists().createModel(OnlineListsProxy::TYPE_CUTOUT_GALLERY, "CutoutOnlineView", 20);
    // A second model under the same id is allowed, and lookup by id gives the one made first.
    lists().createModel(OnlineListsProxy::TYPE_CUTOUT_GALLERY, "CutoutOnlineView", 20);
    const auto other = lists().createModel(7, "Other", 5);
    EXPECT_EQ(lists().getModel("CutoutOnlineView"), first);
    EXPECT_EQ(other->perPage(), 5);
    lists().destroyModel("CutoutOnlineView");
    // Null after one call shows that both are gone, since a remaining second model would be found
    // here.
    EXPECT_EQ(lists().getModel("CutoutOnlineView"), nullptr);
    EXPECT_EQ(lists().getModel("Other"), other);
}

TEST_F(ListsTest, CutoutsThatTheUserHasAreMarkedAndADestroyedModelIgnoresAnswers) {
    test::loadCatalog(*run);
    test::addUserCutout(*run, "3002");
    catalog::registerListProxies(run->facade(), [] { return false; });
    const auto cutouts = model<CutoutListModel>(OnlineListsProxy::TYPE_CUTOUT_GALLERY, "CutoutOnlineView", 20);
    // The list proxy is how the model learns which cutouts the user has, so it is set before the
    // fetch whose entries are to be marked.
    cutouts->setCutoutListProxy(run->facade().retrieveProxy<catalog::CutoutListProxy>());
    cutouts->filter = "new_arrivals";
    cutouts->fetch();
    run->settle();
    ASSERT_EQ(completes, 1);
    for (const OnlineCutoutEntry& entry : cutouts->lastPage()) {
        EXPECT_EQ(entry.downloaded, entry.id == "3002") << entry.id;
    }

    cutouts->fetchNext();
    // The next page is still outstanding when the model is destroyed. Its answer must not raise a
    // completion, so the count stays at 1.
    cutouts->destroy();
    run->settle();
    EXPECT_EQ(completes, 1);
}

}  // namespace
}  // namespace varnelt::online
