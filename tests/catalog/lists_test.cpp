/*
 * Fills the editor's list proxies from the shipped catalogue and from a template's XML, and checks
 * which assets get in, in what order, and which one wins when ids meet. The ListsTest fixture
 * opens the editor in its constructor; openTemplate() then parses groups of elements and hands
 * them over with a package. Overlays and callouts enter the lists in that step, while frames,
 * fonts and patterns wait for a call to their own proxy. The package is an empty zip, as the tests
 * look at who holds it and at the paths, not at its contents.
 */
#include <pugixml.hpp>

#include "catalog/content/content_proxies.h"
#include "catalog/db/assets_manager.h"
#include "catalog/helpers.h"
#include "catalog/items/loaders.h"
#include "catalog/lists/list_proxies.h"
#include "platform/movie/movie.h"
#include "platform/storage/zip_archive.h"

namespace varnelt::catalog {
namespace {

using testing::ElementsAre;

class ListsTest : public testing::Test {
protected:
    ListsTest() { openEditor(); }

    void openEditor() {
        // The callback reads the flag each time it is asked, so a test can switch it after the
        // proxies exist.
        registerListProxies(run.facade(), [this] { return animated; });
    }
    void openTemplate(const std::string& groups) {
        ASSERT_TRUE(document.load_string(("<theme>" + groups + "</theme>").c_str()));
        loadTemplateAssets(run.facade(), document.document_element(), package);
    }
    template <class Proxy>
    Proxy& list() {
        // The proxy must be registered, so this is not for use between removeListProxies() and the
        // next openEditor().
        return *run.facade().retrieveProxy<Proxy>();
    }

    test::TestContext run;
    AssetsManager& manager = test::loadCatalog(run);
    // A member, because tests pass its root element on again after openTemplate() has returned.
    pugi::xml_document document;
    PackageZip package = std::make_shared<ZipArchive>();
    bool animated = false;
};

TEST_F(ListsTest, EveryShippedAssetLoads) {
    const auto check = [&](const auto& items, auto loadAsset) {
        EXPECT_FALSE(items.empty());
        for (const auto& item : items) {
            const auto icon = run.await<Result<BitmapData>>([&](auto done) { item->load(done); });
            // Only an item with the id 0 may come without an icon; the others need both a picture
            // and a usable asset.
            EXPECT_TRUE(icon && (*icon || item->id() == 0) && loadAsset(item)) << item->id();
        }
    };
    const auto isMovie = [](const AssetFile& file) { return bool(loadMovie(file.read().orEmpty())); };
    const auto hasMovie = [&](const auto& item) { return isMovie(item->swfPath()); };
    // Without this patterns() would leave out the moving ones, and they would go unchecked.
    animated = true;
    check(list<StampListProxy>().stamps(), hasMovie);
    check(list<CutoutListProxy>().allAndTemplate(), hasMovie);
    check(list<PatternListProxy>().patterns(), hasMovie);
    check(list<CalloutsListProxy>().callouts(), hasMovie);
    check(list<PresetListProxy>().presets(),
          [](const auto& preset) { return preset->xml().find("<preset") != std::string::npos; });
    check(list<FrameListProxy>().frames(), [&](const auto& frame) {
        return isMovie(frame->swfSquarePath()) && isMovie(frame->swfTallPath()) && isMovie(frame->swfWidePath());
    });
    check(list<FontListProxy>().fonts(), [&](const auto& font) {
        return bool(run.await<Result<void>>([&](auto done) { FontLoader(font).load(done); }));
    });
}

TEST_F(ListsTest, AnOverlaysIdAndGroupDecideWhatItBecomes) {
    // In the Stamp group the first 9001 wins, 1001 stays the shipped stamp and 100 becomes
    // nothing. A negative id makes a preinstalled cutout without the sign, so -42 becomes 42, and
    // its gid "z" is cut from the source: no folders, nothing from the first dot on. "12abc" is no
    // number and counts as 0. The ids -1 and 1 with the gid "shipped" add nothing, and neither
    // does the second 7.
    openTemplate(R"(
        <overlays type="Stamp">
          <overlay id="9001" source="a.svg"/> <overlay id="9001" source="b.svg"/> <overlay id="1001" source="c.svg"/>
          <overlay id="100" gid="neither"/> <overlay id="-42" source="x/y\z.tar.png"/> <overlay id="-1" gid="shipped"/>
          <overlay id="12abc" gid="no id"/>
        </overlays>
        <overlays type="UserCutout"><overlay id="7" gid="mine"/> <overlay id="7" gid="again"/></overlays>
        <overlays type="Cutout"><overlay id="1" gid="shipped"/> <overlay id="500" gid="theirs"/></overlays>
        <overlays type="Mask"><overlay id="9002"/></overlays>)");

    auto& stamps = list<StampListProxy>();
    EXPECT_THAT(each(stamps.getStamps(TEMPLATE_CATEGORY_ID), &StampModel::id), ElementsAre(9001));
    EXPECT_EQ(stamps.stamps().back()->swfPath().path(), "stamps/9001/a.svg");
    EXPECT_EQ(stamps.categories().back().name, "Current Template");
    EXPECT_FALSE(stamps.findStamp(1001)->packageZip());

    auto cutouts = list<CutoutListProxy>().allAndTemplate();
    // The template's cutouts stand in front, so cutting off as many as all() holds leaves just
    // those.
    cutouts.resize(cutouts.size() - list<CutoutListProxy>().all().size());
    EXPECT_THAT(each(cutouts, &CutoutModel::gid), ElementsAre("z", "no id", "theirs", "mine"));
    EXPECT_THAT(each(cutouts, &CutoutModel::id), ElementsAre(42, 0, 500, 7));
    EXPECT_THAT(each(cutouts, &CutoutModel::preinstalled), ElementsAre(true, true, true, false));
}

TEST_F(ListsTest, ASavedPictureKeepsItsCutoutWhenTheIdHasGoneToAnother) {
    test::addUserCutout(run, "same");
    test::addUserCutout(run, "successor");
    // Opened again so that the lists include the two cutouts just written, which have the ids 1
    // and 2.
    openEditor();
    openTemplate(
        R"(<overlays type="UserCutout"><overlay id="1" gid="same"/><overlay id="2" gid="deleted"/></overlays>)");

    auto& cutouts = list<CutoutListProxy>();
    // Id and gid both match the user's own cutout 1, so that one is used and no package is
    // involved. Id 2 now belongs to "successor", so the template's "deleted" is kept beside it and
    // is what getUserCutout(2) finds.
    EXPECT_FALSE(cutouts.getUserCutout(1)->packageZip());
    EXPECT_EQ(cutouts.getUserCutout(2)->gid(), "deleted");

    cutouts.add({.id = 3, .gid = "new"});
    auto gids = each(cutouts.allAndTemplate(), &CutoutModel::gid);
    // The first four are enough: the template's cutout, then the user's own from newest to oldest.
    gids.resize(4);
    EXPECT_THAT(gids, ElementsAre("deleted", "new", "successor", "same"));
    EXPECT_TRUE(cutouts.hasCutout("new"));
    // hasCutout() does not count a cutout that only the template brings.
    EXPECT_FALSE(cutouts.hasCutout("deleted"));
}

TEST_F(ListsTest, ATemplatesCalloutsCarryTheirFolderAndTheirStyle) {
    openTemplate(R"(<callouts>
        <callout id="9001" source="s" icon="i" resource_path="r"><preset a="&lt;"><b>é</b></preset></callout>
        <callout id="9002" source="s" icon="i" resource_path=""/> <callout id="3001" source="s"/></callouts>)");
    auto& callouts = list<CalloutsListProxy>();
    // The paths are joined without a separator: "r/s" and "r/i" give "r/sr/i".
    EXPECT_EQ(callouts.getById(9001)->swfPath().path() + callouts.getById(9001)->iconPath().path(), "r/sr/i");
    EXPECT_EQ(callouts.getById(9001)->presetXML(), R"(<preset a="&lt;"><b>é</b></preset>)");
    // An empty resource_path adds no slash, and a callout without a preset has empty XML, so just
    // "s" remains.
    EXPECT_EQ(callouts.getById(9002)->swfPath().path() + callouts.getById(9002)->presetXML(), "s");
    // 3001 comes last in the document but is not appended.
    EXPECT_EQ(callouts.callouts().back()->id(), 9002);
}

TEST_F(ListsTest, FramesFontsAndPatternsOfATemplateAreAddedOnRequestOnly) {
    // The loader finds the pattern under the tag "patern", and the query after "p.svg" does not
    // become part of the path.
    openTemplate(R"(<frames><frame id="1" tall="t"/></frames> <fonts><font id="1"/><font id="2" offsetY="-3"/></fonts>
                    <patterns><patern id="1" source="p.svg?v=2" animated="1"/></patterns>)");
    EXPECT_FALSE(list<FrameListProxy>().findFrame(1));
    list<FrameListProxy>().loadTemplateAssets(document.document_element(), package);
    list<FontListProxy>().loadTemplateAssets(document.document_element(), package);
    list<PatternListProxy>().loadTemplateAssets(document.document_element(), package);

    EXPECT_EQ(list<FrameListProxy>().findFrame(1)->swfTallPath().path(), "frames/1/t");
    // The template's fonts go in front of the default font, the later one first: index 0 is the
    // font with the id 2.
    EXPECT_EQ(list<FontListProxy>().fonts().at(0)->offsetY(), -3);
    EXPECT_EQ(list<FontListProxy>().fonts().at(2)->fontName(), "DefaultFont");
    EXPECT_EQ(list<PatternListProxy>().getById(1)->swfPath().path(), "patterns/1/p.svg");
}

TEST_F(ListsTest, AnimatedPatternsAreOfferedOnlyWhileTheDocumentIsAnimated) {
    auto& patterns = list<PatternListProxy>();
    EXPECT_THAT(each(patterns.patterns(), &PatternModel::animated), testing::Each(false));
    animated = true;
    // A copy, taken while the moving patterns are offered, so it still holds them after the flag
    // goes back.
    const auto all = patterns.patterns();
    const auto moving = std::ranges::find_if(all, &PatternModel::animated);
    ASSERT_NE(moving, all.end());

    animated = false;
    patterns.selectPattern(all.front()->id());
    // A pattern can be selected although the list does not offer it now, and selecting it
    // deselects the one before.
    patterns.selectPattern((*moving)->id());
    EXPECT_TRUE(patterns.getById((*moving)->id())->selected());
    EXPECT_FALSE(all.front()->selected());
}

TEST_F(ListsTest, ClosingTheEditorLetsGoOfThePackageAndTheIcons) {
    openTemplate(R"(<overlays type="Stamp"><overlay id="9001"/><overlay id="50" gid="g"/></overlays>)");
    // These two keep the items alive on purpose. The package can only drop to one owner if closing
    // the editor makes the items release it, not just forgets the lists.
    const auto heldStamp = list<StampListProxy>().findStamp(9001);
    const auto heldCutout = list<CutoutListProxy>().getTemplateCutout(50);
    const auto frame = list<FrameListProxy>().frames().front();
    frame->load();
    run.settle();
    ASSERT_TRUE(frame->icon());

    removeListProxies(run.facade());
    EXPECT_EQ(package.use_count(), 1);
    EXPECT_FALSE(frame->icon());
    openEditor();
    EXPECT_FALSE(list<StampListProxy>().findStamp(9001));
}

}  // namespace
}  // namespace varnelt::catalog
