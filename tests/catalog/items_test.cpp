/*
 * Loads the icons and contents of asset items from the disk or from a zip package, and checks what
 * comes out when files are missing or damaged, or when an item is stopped, disposed or released on
 * the way. The ItemsTest fixture writes an icon 3 wide, a tile 8 wide and a damaged picture, so a
 * width tells which file was read. Its helpers start a load and drive the run until the answer is
 * there.
 */
#include "catalog/config.h"
#include "catalog/helpers.h"
#include "catalog/items/loaders.h"
#include "platform/movie/movie.h"
#include "platform/storage/zip_archive.h"
#include "platform/text/fonts.h"

namespace varnelt::catalog {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Item = std::shared_ptr<AssetItem>;

class ItemsTest : public testing::Test {
protected:
    // The run is a member and is built before this body, so its folders can already be written to.
    ItemsTest() {
        write(Config::resolveAssets("icon"), png(3));
        write(Config::resolveAssets("tile"), png(8));
        write(Config::resolveAssets("damaged"), asBytes("\x89PNG\r\n\x1A\n and no more"));
    }

    /// A stamp, a frame, a font, a pattern, a callout and, without a package, a preset.
    static std::vector<Item> everyKind(const std::string& icon, const PackageZip& package = {}) {
        // The tests tell the kinds apart by these ids, for example 2 for the frame and 5 for the
        // callout, so a changed id changes what they expect.
        std::vector<Item> items{std::make_shared<StampModel>(Stamp{.id = 1, .icon = icon}, package),
                                std::make_shared<FrameModel>(Frame{.id = 2, .icon = icon}, package),
                                std::make_shared<FontModel>(Font{.id = 3, .icon = icon}, package),
                                std::make_shared<PatternModel>(Pattern{.id = 4, .icon = icon}, package),
                                std::make_shared<CalloutModel>(Callout{.id = 5, .icon = icon}, package)};
        if (!package) items.push_back(std::make_shared<PresetModel>(Preset{.id = 6, .icon = icon}));
        return items;
    }

    /// The events of one `load()`.
    std::vector<std::string> load(const Item& item) {
        // Listens before the load starts, because some kinds send their event inside the call.
        EventLog log(*item, {COMPLETE, ERROR});
        item->load();
        run.settle();
        return log.take();
    }

    static auto pattern(const char* source, const char* icon) {
        return std::make_shared<PatternModel>(Pattern{.swf = source, .icon = icon});
    }
    Result<LoadedPattern> loadPattern(const std::shared_ptr<PatternModel>& item) {
        // The loader is a temporary that is gone when this statement ends, so the load has to go
        // on without it.
        return run.await<Result<LoadedPattern>>([&](auto done) { PatternLoader(item).load(done); });
    }
    Result<void> loadFont(const std::shared_ptr<FontModel>& font) {
        return run.await<Result<void>>([&](auto done) { FontLoader(font).load(done); });
    }

    test::TestRuntime run;
};

TEST_F(ItemsTest, EveryLoadEndsWhateverIsWrongWithTheIcon) {
    for (const char* icon : {"missing", "damaged", "", "../assets/../../icon"}) {
        for (const Item& item : everyKind(icon)) {
            // A callout whose icon file does not exist still sends "complete"; a damaged, empty or
            // outside path is an error for it too. The std::string makes this a comparison of
            // text, not of pointers.
            const bool calloutWithoutFile = item->id() == 5 && icon == std::string("missing");
            EXPECT_THAT(load(item), ElementsAre(calloutWithoutFile ? "complete" : "error")) << item->id() << icon;
            EXPECT_FALSE(item->loaded() || item->icon());
            // Asked with a callback, the callout without a file reports a failure as well,
            // although its event was "complete".
            EXPECT_FALSE(run.await<Result<BitmapData>>([&](auto done) { item->load(done); }));
        }
    }
}

TEST_F(ItemsTest, TheKindsDifferInWhatTheyReloadAndWhatTheyKeep) {
    for (const Item& item : everyKind("/icon")) {
        SCOPED_TRACE(item->id());
        // The font, the pattern and the preset read their icon once; the stamp, the frame and the
        // callout read it at each load().
        const bool loadsOnce = item->id() == 3 || item->id() == 4 || item->id() == 6;
        const bool keepsIcon = item->id() == 2 || item->id() == 3 || item->id() == 5;
        EventLog log(*item, {COMPLETE});
        item->load();
        item->stopLoading();
        run.settle();
        EXPECT_THAT(log.take(), IsEmpty());

        item->load();
        item->load();
        run.settle();
        EXPECT_EQ(log.take().size(), loadsOnce ? 1 : 2);
        // A kind that loads once and is loaded already answers before load() returns. The others
        // start another read, which is still open when dispose() comes below.
        item->load();
        EXPECT_EQ(log.take().size(), loadsOnce ? 1 : 0) << "inside the call";

        // The copy shares its pixels with the item, so its width shows whether dispose() freed
        // them (0) or left them (3). destroy() frees them for every kind.
        const BitmapData icon = item->icon();
        item->dispose();
        run.settle();
        EXPECT_FALSE(item->loaded());
        EXPECT_EQ(icon.width(), keepsIcon ? 3 : 0);
        item->destroy();
        EXPECT_FALSE(icon || item->icon());
    }
}

TEST_F(ItemsTest, AnItemOfAPackageKeepsItUntilReleasedAndNeverReadsTheDisk) {
    const auto package = std::make_shared<ZipArchive>();
    // The entries are 7 wide while the icon on the disk is 3, so a read from the wrong place would
    // show. The callout has no folder of its own and finds "icon" at the top of the zip.
    for (const char* entry :
         {"stamps/1/icon", "frames/2/icon", "fonts/3/icon", "patterns/4/icon", "icon", "cutouts/g_t.png"}) {
        package->put(entry, png(7));
    }
    auto items = everyKind("icon", package);
    items.push_back(std::make_shared<CutoutModel>(Cutout{.gid = "g"}, package));
    items.push_back(std::make_shared<CalloutModel>(Callout{.icon = "/icon"}, package));
    for (const Item& item : items) {
        // destroy() drops the picture but not the package, so the load that follows still
        // succeeds.
        item->destroy();
        load(item);
        EXPECT_EQ(item->icon().width(), 7) << item->id();
        item->release();
        // After release() the load finds nothing, although a file named "icon" lies on the disk.
        load(item);
        EXPECT_FALSE(item->loaded()) << item->id();
    }
    // The items are still alive in the vector, so the count of 1 proves that each one gave up its
    // share.
    EXPECT_EQ(package.use_count(), 1);
}

TEST_F(ItemsTest, ACutoutLiesInTheFolderOfItsOwner) {
    EXPECT_EQ(CutoutModel({.gid = "g"}).swfPath().path(), *Config::resolveCutout("g"));
    EXPECT_EQ(CutoutModel({.gid = "g", .preinstalled = true}).iconPath().path(),
              *Config::resolveCutoutPreinstalledIcon("g"));
    EXPECT_EQ(CutoutModel({.gid = "g"}).iconFilename(), "cutouts/g_t.png");
    EXPECT_EQ(CutoutModel({.gid = "../g"}).swfPath().path(), "");
}

TEST_F(ItemsTest, ACellThatLeavesDoesNotStrandWhoeverWaitsForItsItem) {
    const auto item = pattern("tile", "icon");
    // The cell's load is already running when the loader joins it. Then a listener disposes the
    // item on COMPLETE, and stopLoading() and destroy() are called, but the loader still gets icon
    // and content.
    item->load();
    item->addEventListener(COMPLETE, run.pending([&] { item->dispose(); }));
    EventLog log(*item, {COMPLETE});
    const auto loaded = run.await<Result<LoadedPattern>>([&](auto done) {
        PatternLoader(item).load(done);
        item->stopLoading();
        item->destroy();
    });
    EXPECT_EQ(log.take().size(), 1) << "the cell's read is shared";
    EXPECT_EQ(loaded->preview.width(), 3);
    EXPECT_EQ(loaded->asset->declaredSize().width, 8);
}

TEST_F(ItemsTest, APatternNeedsItsContentButNotItsIcon) {
    EXPECT_FALSE(loadPattern(pattern("missing", "icon")));
    EXPECT_FALSE(loadPattern(pattern("damaged", "icon")));
    // A missing icon leaves the preview empty and the load succeeds.
    EXPECT_FALSE(loadPattern(pattern("tile", "missing"))->preview);
}

TEST_F(ItemsTest, AFontLoadsOnlyFromAFileThatRegistersOne) {
    const auto font = [](const char* source) {
        return std::make_shared<FontModel>(Font{.swf = source, .name = "New"});
    };
    EXPECT_FALSE(loadFont(font("missing")));
    // This file exists but is a picture, so nothing is registered.
    EXPECT_FALSE(loadFont(font("icon")));
    EXPECT_FALSE(Fonts::has("New"));

    // Copies a font that ships with the application, which gives the resolver a real file to
    // register.
    ASSERT_TRUE(files().copy(files().list(folders().app / "fonts")->front(), *Config::resolveAssets("font")));
    EXPECT_TRUE(loadFont(font("font")));
    EXPECT_TRUE(Fonts::has("New"));
    EXPECT_TRUE(loadFont(font("missing"))) << "a registered name reads nothing";
}

TEST_F(ItemsTest, TheDefaultFontCompletesAtOnceAndItsLoaderOnTheNextFrame) {
    const auto font = std::make_shared<FontDefaultModel>();
    EXPECT_TRUE(font->loaded());
    // dispose() does not unload the default font, so the load() below completes inside the call.
    font->dispose();
    EventLog log(*font, {COMPLETE});
    font->load();
    EXPECT_EQ(log.take().size(), 1);

    bool usable = false;
    FontLoader(font).load(run.pending([&](Result<void> loaded) { usable = bool(loaded); }));
    // Finishing the queued work is not enough: the loader answers only once the next frame comes.
    loop().finishWork();
    EXPECT_FALSE(usable);
    run.nextFrame();
    EXPECT_TRUE(usable);
}

}  // namespace
}  // namespace varnelt::catalog
