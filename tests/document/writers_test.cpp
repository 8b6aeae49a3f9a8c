/*
 * Saves documents and looks into the resulting packages: which entries they hold, under which
 * names, and whether pictures were copied or encoded again. A test opens a template or builds a
 * document through the fixture's run, may change layers or remove source files, then saves to
 * bytes. Those bytes are read as a zip archive or opened again, which replaces the current
 * document, so layers are fetched anew after each opening that they are checked against.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <map>

#include "catalog/config.h"
#include "catalog/lists/list_proxies.h"
#include "document/layers/callout_layer_model.h"
#include "document/layers/mask_layer_model.h"
#include "document/layers/stamp_layer_model.h"
#include "document/package/theme.h"
#include "document/package/values.h"
#include "document/template_loader_proxy.h"
#include "document/template_proxy.h"
#include "platform/image/codecs.h"
#include "platform/image/picture_segments.h"
#include "platform/movie/movie.h"
#include "platform/storage/zip_archive.h"
#include "support/catalog/test_catalog.h"
#include "support/context/app_folder.h"
#include "support/document/document_run.h"

namespace varnelt::document {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::Not;

// Throws because the ASSERT macros work only in functions that return nothing; the test framework
// reports the exception as a failure of the test.
ZipArchive opened(const Bytes& package) {
    auto archive = ZipArchive::open(package);
    if (!archive) throw std::runtime_error(archive.error().message);
    return std::move(*archive);
}

// Gives the theme's top elements in document order, as name, space, type. An element without a
// type keeps the trailing space, hence "id " in the expectations.
std::vector<std::string> groupsOf(const Bytes& package) {
    const auto theme = *Theme::parse(asText(*opened(package).read("theme.xml")));
    std::vector<std::string> groups;
    for (const pugi::xml_node child : theme->root().children()) {
        groups.push_back(std::string(child.name()) + " " + child.attribute("type").value());
    }
    return groups;
}

class WritersTest : public testing::Test {
protected:
    // List has to be a proxy that the facade already holds, as the result is dereferenced at once.
    template <class List>
    List& list() {
        return *run.facade().retrieveProxy<List>();
    }

    // The artwork is loaded, and waited for, before the layer joins the document. A failed load is
    // recorded as a test failure, but the layer is still added and returned.
    template <class Layer>
    std::shared_ptr<Layer> added(std::shared_ptr<Layer> layer) {
        EXPECT_TRUE(run.await<Result<void>>([&](auto done) { layer->loadArtwork(done); }));
        run.store().addLayer(layer);
        return layer;
    }

    // The framework builds a new fixture for each test, so no document or layer carries over from
    // one test to the next.
    test::DocumentRun run;
};

TEST_F(WritersTest, APhotoIsWrittenAsItsBackgroundUnderItsExtensionAndThenCopied) {
    // The capitals are deliberate: the saved entry has to end in ".PNG", with the extension's case
    // kept.
    run.openEditor({.extension = "PNG"});
    run.store().buildFromBackgroundBD(*BitmapData::opaque(1200, 1000, 0x808080));
    const Bytes first = run.save();
    const auto names = opened(first).names();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "theme.xml");
    EXPECT_TRUE(names[1].starts_with("backgrounds/") && names[1].ends_with(".PNG")) << names[1];
    EXPECT_EQ(imageFormatOf(*opened(first).read(names[1])), ImageFormat::Png);
    // The groups of callouts, frames and each kind of overlay are written, in this order, even
    // though the document holds nothing but a photo.
    EXPECT_THAT(groupsOf(first),
                ElementsAre("id ", "name ", "animated ", "layout ", "backgrounds ", "callouts ", "overlays Cutout",
                            "overlays UserCutout", "overlays Stamp", "frames ", "overlays Mask"));

    // The second save starts from the first one's bytes, so an equal name and equal bytes show
    // that the background was carried over.
    ASSERT_TRUE(run.open(first));
    const Bytes second = run.save();
    EXPECT_EQ(opened(second).names(), names);
    EXPECT_EQ(*opened(second).read(names[1]), *opened(first).read(names[1]));
}

TEST_F(WritersTest, TheBackgroundIsTheEntryThatTheThemeNames) {
    const ZipArchive shipped = opened(test::shippedTemplate("4000"));
    // The stray picture is put in ahead of the shipped entries and its name also sorts before
    // "01.png", so a reader that took the first file under "backgrounds/" would pick the wrong
    // one.
    ZipArchive package;
    package.put("theme.xml", *shipped.read("theme.xml"));
    package.put("backgrounds/00-another.png", test::pngOf(0xFF0000, 1200, 1200));
    for (const auto& name : shipped.names()) package.put(name, *shipped.read(name));
    ASSERT_TRUE(run.open(*package.serialize()));

    const ZipArchive saved = opened(run.save());
    EXPECT_THAT(saved.names(), Not(Contains("backgrounds/00-another.png")));
    // Copied, not encoded again, with only what showing it needs.
    EXPECT_EQ(*saved.read("backgrounds/01.png"), pictureAsShown(*shipped.read("backgrounds/01.png")));
}

TEST_F(WritersTest, PackageFilesAreReadOnlyFromThePackage) {
    ASSERT_TRUE(run.open(test::shippedTemplate("4004")));
    // The file goes after the document was opened, so the save has to look into the package again.
    // An icon that is missing there is left out and does not stop the save.
    run.loader().zipLoader()->remove("stamps/400402/icon.png");
    const ZipArchive saved = opened(run.save());
    EXPECT_TRUE(saved.contains("stamps/400402/stamp.svg"));
    EXPECT_FALSE(saved.contains("stamps/400402/icon.png"));

    // The artwork itself cannot be left out: without it the stamp could not be drawn from the
    // saved package, so the save fails.
    run.loader().zipLoader()->remove("stamps/400402/stamp.svg");
    EXPECT_FALSE(run.trySave());
}

TEST_F(WritersTest, AUserCutoutWithoutItsPictureCannotBeSavedButOneWithoutItsIconCan) {
    const catalog::Cutout row = test::addUserCutout(run, "1690000000001");
    ASSERT_TRUE(run.open(test::shippedTemplate("4000")));
    const auto cutout = list<catalog::CutoutListProxy>().getUserCutout(row.id);
    // Three layers of one cutout have to share a single picture in the package.
    for (int copy = 0; copy < 3; ++copy) added(std::make_shared<CutoutLayerModel>(cutout));

    // With the icon's file gone, the one entry counted below can only be the picture.
    std::filesystem::remove(*catalog::Config::resolveCutoutIcon(row.gid));
    const ZipArchive saved = opened(run.save());
    EXPECT_EQ(std::ranges::count_if(saved.names(), [](const auto& name) { return name.starts_with("cutouts/"); }), 1);
    EXPECT_TRUE(saved.contains("cutouts/1690000000001.png"));

    // The layers are loaded already, but the save reads the picture's file from the disk, so
    // removing it now makes the save fail.
    std::filesystem::remove(*catalog::Config::resolveCutout(row.gid));
    EXPECT_FALSE(run.trySave());
}

TEST_F(WritersTest, InstalledStampsAreWrittenOnceUnderTheirStoredNamesAndInstalledCalloutsNotAtAll) {
    ASSERT_TRUE(run.open(test::shippedTemplate("4000")));
    const auto stamp = list<catalog::StampListProxy>().stamps().front();
    added(std::make_shared<StampLayerModel>(stamp));
    added(std::make_shared<StampLayerModel>(stamp));
    const auto callout = list<catalog::CalloutsListProxy>().callouts().front();
    // The rest of the test holds only for a callout that comes from the installed lists and not
    // from a package's own archive.
    ASSERT_FALSE(callout->packageZip());
    added(std::make_shared<CalloutLayerModel>(callout));

    const Bytes package = run.save();
    const auto names = opened(package).names();
    // Entry names in the archive have no leading slash, so the stored file names are stripped
    // before they are compared.
    const std::string file(catalog::stripLeadingSlash(stamp->swfFilename()));
    EXPECT_EQ(std::ranges::count(names, file), 1);
    EXPECT_EQ(std::ranges::count(names, std::string(catalog::stripLeadingSlash(stamp->iconFilename()))), 1);
    EXPECT_THAT(names, Not(Contains(std::string(catalog::stripLeadingSlash(callout->swfFilename())))));
    // The file of an installed callout stays out of the package, so its id in the theme is the
    // only link back to it.
    const std::string theme(asText(*opened(package).read("theme.xml")));
    EXPECT_NE(theme.find("id=\"" + std::to_string(callout->id()) + "\""), std::string::npos);
}

TEST_F(WritersTest, AMaskPhotoIsCopiedUnchangedAndEncodedOnceReplaced) {
    ASSERT_TRUE(run.open(test::shippedTemplate("4000"), {.userImage = *BitmapData::opaque(800, 600, 0x204080)}));
    const Bytes first = run.save();
    ASSERT_TRUE(run.open(first));
    const auto mask = run.document()->getLayersByType<MaskLayerModel>(LayerModelType::MASK).front();
    ASSERT_TRUE(mask->fromSave);
    const std::string name = mask->photoName();
    EXPECT_TRUE(name.starts_with("photos/"));
    // This save has to come before the photo is replaced, to show that an untouched photo keeps
    // its exact bytes.
    EXPECT_EQ(*opened(run.save()).read(name), *opened(first).read(name));

    // The new photo is saved under the old one's name, so the entry is compared by its bytes and
    // by its decoded size.
    mask->setPhoto(*BitmapData::opaque(300, 200, 0xFF0000));
    const Bytes replaced = *opened(run.save()).read(name);
    EXPECT_NE(replaced, *opened(first).read(name));
    EXPECT_EQ(decodeImage(replaced)->size(), (Size{300, 200}));
}

}  // namespace
}  // namespace varnelt::document

namespace varnelt::document {
namespace {

TEST_F(WritersTest, NoAssetOfAPackageTakesThePlaceOfTheTheme) {
    // The template's own callout tag, spelled exactly so that it can be found and replaced. The
    // replacement drops resource_path, so its source is written as a whole path and its icon can
    // point at "theme.xml" in the package's root.
    const std::string callout =
        R"(<callout id="400002" source="callout.svg" icon="icon.png" resource_path="callouts/400002">)";
    const Bytes package = test::withTheme(
        "4000", {{callout, R"(<callout id="400002" source="callouts/400002/callout.svg" icon="theme.xml">)"},
                 {"<mask>/masks/400001/mask.png</mask>",
                  "<mask>/masks/400001/mask.png</mask></overlay><photo>"
                  "<fileName>backgrounds/01.png</fileName></photo><overlay>"}});
    ASSERT_TRUE(run.open(package)) << testing::PrintToString(run.errors());
    const auto mask = run.document()->getLayersByType<MaskLayerModel>(LayerModelType::MASK).front();
    // The photo's file is the background's, so the mask takes a name of its own under "photos/"
    // and the two cannot overwrite each other.
    EXPECT_TRUE(mask->photoName().starts_with("photos/"));

    // Had the icon been written over the theme, opening the save again could not yield this id and
    // the three layers.
    const Bytes saved = run.save("42");
    ASSERT_TRUE(run.open(saved));
    EXPECT_EQ(run.document()->id, "42");
    EXPECT_EQ(run.document()->layers.size(), 3u);
}

}  // namespace
}  // namespace varnelt::document

namespace varnelt::document {
namespace {

TEST_F(WritersTest, ACalloutIsWrittenUnderTheBubbleThatItShowsNow) {
    ASSERT_TRUE(run.open(test::shippedTemplate("4000")));
    const auto installed = list<catalog::CalloutsListProxy>().callouts().front();
    // The bubble's movie is loaded first, because setBubble takes it together with the model.
    const auto movie =
        run.await<Result<std::shared_ptr<Movie>>>([&](auto done) { installed->swfPath().loadMovie(done); });
    ASSERT_TRUE(movie);
    const auto callout = run.document()->getLayersByType<CalloutLayerModel>(LayerModelType::CALLOUT).front();
    ASSERT_TRUE(callout->setBubble(installed, *movie));

    ASSERT_TRUE(run.open(run.save()));
    const auto read = run.document()->getLayersByType<CalloutLayerModel>(LayerModelType::CALLOUT);
    ASSERT_EQ(read.size(), 2u);
    // The first callout comes back under the id of its new bubble, while the second keeps the one
    // that it had in the template.
    EXPECT_EQ(read[0]->calloutModel()->id(), installed->id());
    EXPECT_EQ(read[0]->layerID, installed->id());
    EXPECT_EQ(read[1]->calloutModel()->id(), 400003);
}

}  // namespace
}  // namespace varnelt::document

namespace varnelt::document {
namespace {

TEST_F(WritersTest, APicturesPaddingIsNotCarriedIntoTheSaveButItsPixelsAndOrientationAre) {
    const ZipArchive shipped = opened(test::shippedTemplate("4000"));
    // Only the top left quarter is red, so a picture turned the wrong way, or not at all, has
    // different pixels.
    BitmapData photo = *BitmapData::opaque(300, 200, 0x204080);
    photo.fillRect({0, 0, 150, 100}, 0xFFFF0000);
    // Turned a quarter by its EXIF.
    std::string turned(asText(*encodeJpeg(photo, 90)));
    // Offset 2 is just behind the JPEG's two-byte start marker. The length is given because the
    // text contains NULs, at which a plain literal would end.
    turned.insert(2, std::string("\xFF\xE1\0\x22"
                                 "Exif\0\0MM\0*\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\x06\0\0\0\0\0\0",
                                 36));
    const std::map<std::string, Bytes> pictures{
        {"backgrounds/01.png", *shipped.read("backgrounds/01.png")},
        {"masks/400001/mask.png", *shipped.read("masks/400001/mask.png")},
        {"photos/1.jpg", toBytes(turned)},
    };
    // 3 << 20 is 3,145,728 bytes, added to each of the three pictures; the whole save has to stay
    // below the padding of one.
    constexpr std::size_t PADDING = 3 << 20;
    Bytes package = test::withTheme(
        "4000",
        {{"<visible>true</visible>", "<visible>true</visible><photo><fileName>photos/1.jpg</fileName></photo>"}});
    for (const auto& [name, bytes] : pictures)
        package = test::withEntry(package, name, test::paddedPicture(bytes, PADDING));
    ASSERT_TRUE(run.open(package)) << testing::PrintToString(run.errors());
    // Nor is it held for the save while the picture is edited.
    const auto mask = run.document()->getLayersByType<MaskLayerModel>(LayerModelType::MASK).front();
    // The 100 bytes leave a little room for rewritten metadata, far less than the padding.
    EXPECT_LT(mask->photoBytes().size(), turned.size() + 100);

    const Bytes saved = run.save();
    EXPECT_LT(saved.size(), PADDING);
    const ZipArchive written = opened(saved);
    for (const auto& [name, bytes] : pictures) {
        SCOPED_TRACE(name);
        const Result<Bytes> kept = written.read(name);
        ASSERT_TRUE(kept);
        // Size is compared with the picture before it was padded, so dropping part of the padding
        // is not enough.
        EXPECT_LE(kept->size(), bytes.size());
        const BitmapData before = *decodeImage(bytes);
        const BitmapData after = *decodeImage(*kept);
        EXPECT_EQ(after.size(), before.size());
        EXPECT_EQ(after.pixels(), before.pixels());
    }
    // The stored 300 by 200 picture decodes as 200 by 300 only if its orientation was kept.
    EXPECT_EQ(decodeImage(*written.read("photos/1.jpg"))->size(), (Size{200, 300}));
    ASSERT_TRUE(run.open(saved));
    EXPECT_EQ(opened(run.save()).names(), written.names());
}

}  // namespace
}  // namespace varnelt::document
