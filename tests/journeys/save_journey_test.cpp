/*
 * Drives the running app through saving a picture, reopening it from its preview, overwriting or
 * copying it, and deleting it, and compares the screen, the stored rows and the files on disk
 * after each road. One fixture supplies the steps and the views of stored state; two parameterized
 * fixtures build on it, one for what the grid of saved pictures shows, one for saves that fail or
 * are cancelled part-way. A typical path opens the editor, records the document and files, saves,
 * waits for the loading box to go, then compares. Order matters: "before" snapshots are taken once
 * the editor is open, and a picture can be reopened only while its preview shows.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>

#include "catalog/asset_manager_proxy.h"
#include "catalog/config.h"
#include "catalog/content/saved_pictures.h"
#include "catalog/db/assets_manager.h"
#include "catalog/lists/list_proxies.h"
#include "document/crop_view_proxy.h"
#include "document/editor_proxy.h"
#include "document/package/package_bounds.h"
#include "document/template.h"
#include "document/template_proxy.h"
#include "document/writers/template_xml_generator.h"
#include "editor/canvas/viewport_mediator.h"
#include "editor/layers/layers_panel.h"
#include "editor/overlays/overlays_panel.h"
#include "gallery/help/rate_box.h"
#include "gallery/my_stuff/my_stuff.h"
#include "gallery/previews/preview_pager.h"
#include "gallery/previews/previews.h"
#include "platform/image/codecs.h"
#include "platform/storage/file_system.h"
#include "support/app/app_test.h"
#include "support/catalog/test_catalog.h"
#include "support/child_process.h"
#include "support/document/document_run.h"
#include "tools/save/save_command.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/error_display.h"

// Saving through the whole app, as a user does it: from the SAVE button to the picture's preview in MY STUFF.

namespace varnelt::test {
namespace {

using catalog::Config;
using testing::ElementsAre;
using testing::SizeIs;

// Turns a failed result into an exception, which googletest reports as a failure of the running
// test. That lets helpers which return a value use it, where an ASSERT macro could not stand
// because it needs a function returning void.
template <class T>
T orFail(Result<T> result) {
    if (!result) throw std::runtime_error(result.error().message);
    // Moves the value out of the by-value parameter, so pictures and file contents are not copied.
    return std::move(*result);
}

// The map iterates in key order, so the names come out sorted and can be compared with a fixed
// sequence: '.' sorts before '_', which puts the .jpg and .zip ahead of _preview.jpg and _tn.jpg.
std::vector<std::string> namesIn(const std::map<std::string, Bytes>& found) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : found) names.push_back(name);
    return names;
}

/// The peak signal-to-noise ratio of two pictures of one size, in dB.
double psnr(const BitmapData& one, const BitmapData& other) {
    // Pictures of different sizes score 0, so any lower bound on the ratio fails for them and no
    // pixel is read out of range.
    if (one.size() != other.size()) return 0;
    double squares = 0;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            const Color a = one.pixel(x, y), b = other.pixel(x, y);
            // The three low bytes are the colour channels; the top byte, alpha, does not count.
            for (int shift : {0, 8, 16}) {
                const double d = double((a >> shift) & 0xFF) - double((b >> shift) & 0xFF);
                squares += d * d;
            }
        }
    }
    // The mean is over three channels a pixel, and 3.0 keeps the multiplication in floating point.
    // If every channel is off by 1 the mean is 1 and the answer is 10 * log10(65025), about 48 dB;
    // a bound of 35 dB allows a mean square of about 20.6, or some 4.5 levels.
    const double mean = squares / (3.0 * one.width() * one.height());
    // Equal pictures would divide by zero, so they get a finite 99, above any bound used here.
    return mean == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mean);
}

// The steps here act on the live app, so the proxies are fetched at each call rather than kept:
// several tests stop or restart the app in between.
class SaveJourney : public AppTest {
protected:
    SaveJourney() {
        // Past the news that a first start shows.
        if (driver().sees("skip")) driver().tap("skip");
    }

    catalog::AssetsManager& assets() { return facade().retrieveProxy<catalog::AssetManagerProxy>()->assetManager(); }
    catalog::VaRidevoAssetsProxy& pictures() { return *facade().retrieveProxy<catalog::VaRidevoAssetsProxy>(); }
    // Throws when the folder cannot be resolved, which ends the test there.
    Path folderOf(const std::string& gid) { return orFail(Config::resolveMyOstrikDir(gid)); }
    Path publicFolder() { return home() / "Pictures" / tools::PUBLIC_FOLDER; }
    // The list of pictures runs newest first, the opposite of the stored gids, whose newest is
    // last. With no saved picture `at` throws instead of reading past the end.
    std::string newestGid() { return pictures().all().at(0)->gid(); }

    // The qualification is needed: inside the class the bare name finds this member, which takes
    // no argument, and hides the free function.
    std::vector<std::string> storedGids() { return test::storedGids(assets()); }

    /// From CREATE: a photo of the camera, on a blank canvas.
    void openBlankCanvas(int width, int height) {
        // The size is part of the name, so canvases of different sizes in one test come from
        // different files.
        const Path photo = home() / ("photo-" + std::to_string(width) + "x" + std::to_string(height) + ".png");
        auto picture = orFail(BitmapData::opaque(width, height, 0x2878C8));
        picture.fillRect({width / 5.0, height / 5.0, width / 2.5, height / 2.5}, 0xFFE0A020);
        // A failed ASSERT in a helper leaves the helper alone; the test that called it goes on and
        // meets its own checks.
        ASSERT_TRUE(files().writeAtomically(photo, orFail(encodePng(picture))));
        // CREATE is tapped only when the chooser is not showing yet, so the helper works both from
        // the first screen and from elsewhere in the gallery.
        if (!driver().sees("TAKE A SHOT")) driver().tap("CREATE");
        driver().tap("TAKE A SHOT");
        driver().pick(photo);
        driver().tap(Target::image("gallery/open-blank"));
        driver().tap("NEXT");
        driver().see("SAVE");
    }

    /// A shipped template with a photo in its mask, placed as it comes.
    void openTemplate(const std::string& file) {
        auto photo = orFail(BitmapData::opaque(800, 600, 0x203040));
        photo.fillRect({200, 150, 400, 300}, 0xFFE0A020);
        // The notification opens the editor directly, without the gallery's chooser. The photo is
        // moved in, so the local one must not be used afterwards.
        facade().sendNotification(document::INIT_EDITOR, {.templateBytes = shippedTemplate(file),
                                                          .userImage = std::move(photo),
                                                          .type = catalog::ZeVevuzType::TEMPLATE});
        driver().settle();
        // The placing step does not have to appear; when it does, NEXT accepts the photo's
        // position as offered.
        if (driver().sees("POSITION YOUR IMAGE")) driver().tap("NEXT");
        driver().see("SAVE");
    }

    /// The saved picture's preview, open on it; VIZUVER brings it back into the editor.
    void editAgain() {
        driver().see(Target::view("ZeVevuzPreviewView"));
        driver().tap("VIZUVER");
        driver().see("SAVE");
    }

    /// A blank canvas with a text, saved and opened again.
    void editATextAgain() {
        openBlankCanvas(800, 600);
        driver().tap(Target::image("editor/gallery-button"));
        driver().tap("TEXT");
        driver().tap(Target::image("editor/add-new-text"));
        driver().type("PARTY TIME!");
        driver().tap("DONE");
        save();
        editAgain();
    }

    /// SAVE and OK, until the preview opens or the save is over.
    void save(bool saveAsNew = false) {
        driver().tap("SAVE");
        // The tap looks for the image of the unticked box, so it can only tick it. The ticked box
        // has another image.
        if (saveAsNew) driver().tap(Target::image("editor/checkbox"));
        driver().tap("OK");
        waitForTheSave();
    }
    void waitForTheSave() {
        // Waits at most 100 times 100 ms, ten seconds. Running out of turns is not itself a
        // failure; the caller's checks on the preview or the files find a save that did not end.
        for (int wait = 0; wait < 100 && ui::loadingBox().visible(); ++wait) driver().wait(100ms);
        driver().settle();
    }

    /// The document of the open editor as its package would record it.
    std::string documentText() {
        const auto store = facade().retrieveProxy<document::TemplateProxy>();
        // Both extra arguments are the same at each call, so two texts can be compared as two
        // documents. Without an open document the answer is an empty string, which makes a
        // comparison with a real document fail rather than crash.
        return store && store->document() ? document::TemplateXMLGenerator::generate(*store->document(), "0", "") : "";
    }
    // Unlike the text above, this has no guard for an absent document: call it only while the
    // editor is open.
    std::size_t layerCount() { return facade().retrieveProxy<document::TemplateProxy>()->document()->layers.size(); }
};

TEST_F(SaveJourney, BlankCanvasesSaveAtTheirOutputSizeAndTheirPreviewsOutlastARestart) {
    struct Case {
        int width, height;
        Size saved;
    };
    // The saved size keeps the shape but not always the scale: 500x300 is doubled to 1000x600,
    // 4096x1024 is halved to 2048x512, and 1000x554 stays as it is.
    const std::vector<Case> cases{{500, 300, {1000, 600}}, {4096, 1024, {2048, 512}}, {1000, 554, {1000, 554}}};
    std::vector<std::string> gids;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // The public folder gathers the copies of all three cases, so its content is noted before
        // each save to single out what that save added.
        const auto publicBefore = filesBelow(publicFolder());
        openBlankCanvas(c.width, c.height);
        save();
        driver().see(Target::view("ZeVevuzPreviewView"));
        const std::string gid = newestGid();
        gids.push_back(gid);
        const std::string stem = "ZeVevuz_" + gid;

        const auto saved = filesBelow(folderOf(gid));
        ASSERT_THAT(namesIn(saved), ElementsAre(stem + ".jpg", stem + ".zip", stem + "_preview.jpg", stem + "_tn.jpg"));
        EXPECT_EQ(orFail(decodeImage(saved.at(stem + ".jpg"))).size(), c.saved);
        // Stored gids run oldest first, the order in which this list was filled. The check also
        // shows that a later save left the earlier rows alone.
        EXPECT_EQ(storedGids(), gids);
        auto publicNow = filesBelow(publicFolder());
        // What was there before is taken away by name. Exactly one file must remain, so a copy
        // that had replaced an earlier one would leave none and fail.
        for (const auto& [name, bytes] : publicBefore) publicNow.erase(name);
        ASSERT_THAT(publicNow, SizeIs(1));
        EXPECT_EQ(publicNow.begin()->second, saved.at(stem + ".jpg"));
        driver().back();
    }

    restart();
    EXPECT_EQ(storedGids(), gids);
    driver().tap("MY STUFF");
    // The newest first.
    driver().tap(Target("Imported Image", 0));
    driver().see(Target::view("ZeVevuzPreviewView"));
    const auto pages = driver().all<gallery::ZeVevuzPreviewItem>();
    // The pager holds several pages, and a page's data may be something other than a saved
    // picture, for which the cast gives null. One page must both belong to the last saved gid and
    // have its picture on show.
    EXPECT_TRUE(std::ranges::any_of(pages, [&](const auto& page) {
        const auto shown = std::dynamic_pointer_cast<catalog::ZeVevuzModel>(page->data());
        return shown && shown->gid() == gids.back() && page->showsPicture();
    }));
}

TEST_F(SaveJourney, SavedUntouchedAfterVizuverItKeepsItsLayersAndPictureUntickedOverwritesTickedMakesANewOne) {
    openTemplate("4004");
    // Taken before the first save, this text is the measure for both later openings, so a change
    // that crept in with the second save would show too.
    const std::string document = documentText();
    const std::size_t layers = layerCount();
    save();
    const std::string gid = newestGid();
    const std::string stem = "ZeVevuz_" + gid;
    const auto first = filesBelow(folderOf(gid));

    editAgain();
    EXPECT_EQ(documentText(), document);
    EXPECT_EQ(layerCount(), layers);
    save();
    // With the box unticked the save goes to the picture that was opened: same gid, still one row.
    EXPECT_EQ(newestGid(), gid);
    EXPECT_THAT(storedGids(), ElementsAre(gid));
    const auto overwritten = filesBelow(folderOf(gid));
    // Stops the test if the two sets of names differ, since the lookups by name below would throw
    // on an absent one.
    ASSERT_THAT(namesIn(overwritten), namesIn(first));
    // The stored photo went through JPEG once more: nothing else changed.
    EXPECT_GT(psnr(orFail(decodeImage(first.at(stem + ".jpg"))), orFail(decodeImage(overwritten.at(stem + ".jpg")))),
              35);
    editAgain();
    EXPECT_EQ(documentText(), document);

    save(true);
    const std::string second = newestGid();
    EXPECT_NE(second, gid);
    EXPECT_THAT(storedGids(), ElementsAre(gid, second));
    // The older picture must keep its files byte for byte when the ticked box sends the save to a
    // new gid.
    EXPECT_EQ(filesBelow(folderOf(gid)), overwritten);
    EXPECT_THAT(filesBelow(folderOf(second)), SizeIs(4));
}

TEST_F(SaveJourney, TheWordsSaveAsNewTickTheBoxAsTheBoxItselfDoes) {
    openTemplate("4004");
    save();
    const std::string gid = newestGid();
    const auto saved = filesBelow(folderOf(gid));
    editAgain();
    driver().tap("SAVE");
    // Three taps turn the box on, off and on again. Ending on ticked matters: the OK below must
    // then make a second picture, which shows that the words change the choice and not just the
    // image.
    for (const bool ticked : {true, false, true}) {
        driver().tap("Save as NEW");
        EXPECT_EQ(driver().sees(Target::image("editor/checkbox-a")), ticked);
        // The two images exclude each other, hence the reversed comparison: when ticked, the plain
        // box must not be seen.
        EXPECT_NE(driver().sees(Target::image("editor/checkbox")), ticked);
    }
    driver().tap("OK");
    waitForTheSave();
    const std::string second = newestGid();
    EXPECT_NE(second, gid);
    EXPECT_THAT(storedGids(), ElementsAre(gid, second));
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print the bytes of whole files on
    // failure.
    EXPECT_TRUE(filesBelow(folderOf(gid)) == saved) << "the opened picture was overwritten";
}

TEST_F(SaveJourney, APictureOpenedAgainShowsNoSelectionUntilALayerIsTappedAndThenItsPanel) {
    editATextAgain();
    // The text came back as the layers were built, and nothing is selected.
    driver().see(Target::view("TextLayer"));
    driver().absent(Target::image("editor/scale-anchor"));
    driver().absent("OPACITY");
    driver().tap(Target::view("TextLayer"));
    driver().see(Target::image("editor/scale-anchor"));
    driver().see("OPACITY");
}

// In the editor the back key closes the box or pop-up that shows, as its Cancel or a tap outside does, and asks
// nothing about leaving the editor beneath it.
TEST_F(SaveJourney, TheBackKeyOverAnEditorsBoxClosesItAlone) {
    // The exact wording serves twice: as what must not appear while a box is closed, and at the
    // end as what must appear.
    constexpr const char* LEAVE = "Warning! Your current work will be lost. Are you sure you want to proceed?";
    editATextAgain();
    const struct {
        const char* box;
        std::function<void()> open;
        Target shown;
    } boxes[] = {
        {"the save prompt", [&] { driver().tap("SAVE"); }, Target("Save as NEW")},
        {"a panel's pop-up",
         [&] {
             // The layer has to be selected first, since OPACITY shows only with a selection.
             driver().tap(Target::view("TextLayer"));
             driver().tap("OPACITY");
         },
         Target::view("TextAlphaPanel")},
    };
    for (const auto& [box, open, shown] : boxes) {
        SCOPED_TRACE(box);
        open();
        driver().backCloses(shown, LEAVE);
        driver().see("SAVE");
        EXPECT_TRUE(editor::LayersPanelView::instance()->visible());
    }
    // With no box left above the editor, the same key does bring the question. This shows that its
    // absence in the loop was due to the boxes, and that the wording looked for is right.
    driver().back();
    driver().see(LEAVE);
}

TEST_F(SaveJourney, TheLayersStripGoesWithTheQuestionAndComesBackOnCancel) {
    // Asks for the current instance at each call, as the test leaves the editor and opens it a
    // second time.
    const auto stripShown = [] { return editor::LayersPanelView::instance()->visible(); };
    openTemplate("4004");
    ASSERT_TRUE(stripShown());
    driver().tap("SAVE");
    EXPECT_FALSE(stripShown());
    driver().tap("Cancel");
    EXPECT_TRUE(stripShown());
    save();
    editAgain();
    driver().tap("SAVE");
    // The second round covers the prompt of a reopened picture, the one with the box for saving as
    // new.
    driver().see("Save as NEW");
    EXPECT_FALSE(stripShown());
    driver().tap("Cancel");
    EXPECT_TRUE(stripShown());
    driver().see("SAVE");
}

TEST_F(SaveJourney, ALostListOfPicturesIsMadeAgainFromWhatTheSavesLeft) {
    openTemplate("4004");
    save();
    openTemplate("4002");
    save();
    // A copy, not a reference: the app that owns the list is stopped before the comparison.
    const std::vector<catalog::ZeVevuz> saved = assets().managers().vaRidevo->varidevo();
    ASSERT_EQ(saved.size(), 2u);

    stop();
    // The database file is removed between stop and start, so the app finds it gone as it starts
    // and has to fill the list from the pictures' folders.
    std::filesystem::remove(storage() / "resources/ugc.db3");
    start();
    const std::vector<catalog::ZeVevuz>& listed = assets().managers().vaRidevo->varidevo();
    ASSERT_EQ(listed.size(), 2u);
    // Compared index by index, so the rebuilt list must also have the old order.
    for (std::size_t index = 0; index < saved.size(); ++index) {
        const catalog::ZeVevuz& was = saved[index];
        const catalog::ZeVevuz& is = listed[index];
        SCOPED_TRACE(was.gid);
        // All that the files tell; the type of the editor's opening is not among it, nor an animated one's title.
        EXPECT_EQ(
            std::tie(is.gid, is.name, is.width, is.height, is.size, is.animated, is.frames, is.framerate),
            std::tie(was.gid, was.name, was.width, was.height, was.size, was.animated, was.frames, was.framerate));
        if (!was.animated) {
            EXPECT_EQ(is.title, was.title);
        }
    }
    driver().tap("Close");
    driver().tap("MY STUFF");
    // Index 1 asks for the second picture with this title, so both pictures must be on the grid.
    driver().see(Target("My Zumbo Image", 1));
}

TEST_F(SaveJourney, TheAnimatedTemplateGivesAGifThatOtherReadersPlayWholeAtTenFramesASecondForEver) {
    openTemplate("4002");
    save();
    const std::string gid = newestGid();
    const auto picture = pictures().getModelByGid(gid);
    ASSERT_TRUE(picture->animated());
    const int frames = picture->frames();
    EXPECT_EQ(frames, 10);
    const Path gif = folderOf(gid) / ("ZeVevuz_" + gid + ".gif");
    // The public copy is the stored GIF byte for byte, so what the readers find in one holds for
    // both.
    EXPECT_EQ(orFail(files().read(publicFolder() / gif.filename())), orFail(files().read(gif)));

    // The preview plays its tile sheet.
    const auto player = driver().find<gallery::TilemapPlayer>();
    ASSERT_TRUE(player);
    std::set<int> shown;
    // Ten frames of 100 ms make one round a second. Twelve looks 100 ms apart span a little more
    // than a round, so each frame can be met at least once; the set drops the repeats.
    for (int step = 0; step < 12; ++step) {
        shown.insert(player->currentFrame());
        driver().wait(100ms);
    }
    EXPECT_THAT(shown, SizeIs(frames));
    // At the tile's own size, in the page's middle.
    const auto page = driver().find<gallery::ZeVevuzPreviewItem>();
    ASSERT_TRUE(page);
    const Point corner = page->localToGlobal({0, 0});
    const Rect drawn = driver().rectOf(Target(*player));
    EXPECT_NEAR(drawn.center().x, corner.x + page->pageWidth() / 2, 1);
    EXPECT_NEAR(drawn.center().y, corner.y + page->pageHeight() / 2, 1);

    // Both readers come with scripts/setup; without them there is nothing to ask.
    if (installed("identify")) {
        // The delay of each frame, in hundredths of a second.
        const auto delays = ChildProcess::run({"identify", "-format", "%T\n", gif.string()});
        EXPECT_EQ(delays.status, 0) << delays.errors;
        // A delay of 10 hundredths is 0.1 s, ten frames a second, and one such line is expected
        // per frame. A single odd delay makes the texts differ.
        EXPECT_EQ(delays.output, [&] {
            std::string expected;
            for (int frame = 0; frame < frames; ++frame) expected += "10\n";
            return expected;
        }());
        const auto details = ChildProcess::run({"identify", "-verbose", gif.string()});
        // In a GIF a loop count of 0 means repeating without end.
        EXPECT_THAT(details.output, testing::HasSubstr("Iterations: 0"));
    }
    // Stands after the checks that need identify alone, so those still count where ffprobe is
    // absent.
    if (!installed("identify") || !installed("ffprobe")) GTEST_SKIP() << "ImageMagick or ffmpeg is not installed";
    const auto probe =
        ChildProcess::run({"ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                           "stream=nb_read_frames,avg_frame_rate", "-of", "default=noprint_wrappers=1", gif.string()});
    EXPECT_EQ(probe.status, 0) << probe.errors;
    // The frames are counted by decoding them (-count_frames), not taken from a header.
    EXPECT_THAT(probe.output, testing::HasSubstr("nb_read_frames=" + std::to_string(frames)));
    EXPECT_THAT(probe.output, testing::HasSubstr("avg_frame_rate=10/1"));
    // Every frame decodes: ffmpeg reports the slightest damage.
    const auto decoded = ChildProcess::run({"ffmpeg", "-v", "error", "-i", gif.string(), "-f", "null", "-"});
    EXPECT_EQ(decoded.status, 0);
    // ffmpeg can end with status 0 after passing over damaged data, so its error output has to be
    // empty as well.
    EXPECT_EQ(decoded.errors, "");
}

TEST_F(SaveJourney, LayersAddedUpToTheBoundAreRefusedWithWhyAndThePictureSavedThereOpensAgain) {
    openBlankCanvas(1000, 1000);
    const auto stamps = facade().retrieveProxy<catalog::StampListProxy>();
    ASSERT_TRUE(stamps && !stamps->stamps().empty());
    facade().sendNotification(editor::STAMPS_TAB_SELECT, {stamps->stamps().front(), true});
    driver().settle();
    ASSERT_EQ(layerCount(), 1U);

    // Each COPY adds one, until the picture would be past what a package may cost.
    const std::string full(ui::ErrorDisplay::PICTURE_FULL.text);
    std::size_t taps = 0;
    // The refused tap is counted too. From one stamp, two accepted copies make three layers; a
    // third tap that is refused leaves three layers and `taps` at 3, hence the equality below. The
    // bound ends the loop after MAX_LAYERS + 1 taps if no refusal ever shows.
    for (; taps <= document::PackageBounds::MAX_LAYERS && !driver().sees(full); ++taps) driver().tap("COPY");
    ASSERT_TRUE(driver().sees(full)) << "after " << taps << " copies";
    const std::size_t held = layerCount();
    EXPECT_EQ(held, taps) << "the refused copy is not in the picture";
    const auto store = facade().retrieveProxy<document::TemplateProxy>();
    // The picture as it stands is within the bounds, and one more layer like the last is not: the
    // refusal came at the bound itself, not early.
    EXPECT_TRUE(store->admits({}));
    EXPECT_FALSE(store->admits(*store->document()->layers.back()));
    driver().tap("Close");
    EXPECT_FALSE(driver().sees(full));

    save();
    ASSERT_THAT(storedGids(), SizeIs(1));
    editAgain();
    // The bound for adding layers and the one for opening a package must agree, or a picture could
    // be saved that cannot be opened again.
    EXPECT_FALSE(driver().sees(context::EditorErrorMessage::TOO_LARGE));
    EXPECT_EQ(layerCount(), held);
}

TEST_F(SaveJourney, TheFifthSaveShowsTheRateBoxAndAfterNeverItStaysAway) {
    for (int saved = 1; saved <= 10; ++saved) {
        SCOPED_TRACE("save " + std::to_string(saved));
        facade().sendNotification(document::INIT_EDITOR,
                                  {.background = orFail(BitmapData::opaque(400, 400, 0x808080)), .extension = "jpg"});
        driver().settle();
        save();
        driver().see(Target::view("ZeVevuzPreviewView"));
        // The box may show at the fifth save and at no other of the ten. The tenth is the next one
        // at which a box for every fifth save would come, so the loop runs that far.
        EXPECT_EQ(facade().hasMediator(gallery::RateBoxMediator::NAME), saved == 5);
        if (saved == 5) driver().tap("NEVER");
        EXPECT_FALSE(facade().hasMediator(gallery::RateBoxMediator::NAME));
        // Restarting between the two moments shows that NEVER is remembered beyond the running
        // app.
        if (saved == 7) restart();
    }
}

/// One way in which a save or a delete changes the pictures while MY STUFF is open on them.
struct ListRoad {
    std::string name;
    // The word `class` declares the fixture here, ahead of its definition below, so the roads can
    // be written as functions that take it.
    std::function<void(class MyStuffRoads&)> take;
};

// googletest finds this by the argument's type and prints the name; otherwise it would print the
// bytes of the struct.
void PrintTo(const ListRoad& road, std::ostream* out) {
    *out << road.name;
}

/// Each road starts on the preview of one saved picture, over MY STUFF, and ends back on the grid.
class MyStuffRoads : public SaveJourney, public testing::WithParamInterface<ListRoad> {
public:
    using SaveJourney::driver;
    using SaveJourney::editAgain;
    using SaveJourney::openTemplate;
    using SaveJourney::save;

    // Sets the crop directly in the open editor's model, so the next save writes a picture of this
    // shape.
    void cropTo(int width, int height) {
        auto& crop = *facade().retrieveProxy<document::CropViewProxy>()->getData().cropLayerModel;
        crop.imageWidth = width;
        crop.imageHeight = height;
    }
    /// From the preview of a picture, into the editor and out with a new picture.
    void saveAgainAsNew() {
        editAgain();
        save(true);
    }
    void confirmDelete() {
        // The tap answers the question, and the check after it makes sure that the box for the
        // deletion has gone before the road goes on.
        driver().tap("OK");
        driver().absent("Deleting");
    }

    void closePreview() {
        // Some roads end with the preview already closed, as after a delete, so the back key is
        // pressed only when it shows; otherwise it would leave the grid.
        if (driver().sees(Target::view("ZeVevuzPreviewView"))) driver().back();
        driver().absent(Target::view("ZeVevuzPreviewView"));
    }

    void loseTheListAndStartAgain() {
        stop();
        // Must happen while the app is stopped; on the next start the list is built from the
        // folders of the pictures.
        std::filesystem::remove(storage() / "resources/ugc.db3");
        start();
        // What the rebuilt list tells the user.
        if (driver().sees("Close")) driver().tap("Close");
        driver().tap("MY STUFF");
    }

    /// The cells of the pictures' grid, in its order.
    std::vector<std::shared_ptr<gallery::ZeVevuzRenderer>> cells() {
        std::vector<std::shared_ptr<gallery::ZeVevuzRenderer>> found;
        for (const auto& grid : driver().all<gallery::VerticalZeVevuzList>()) {
            for (const auto& page : grid->pages()) {
                for (const auto& cell : page->items()) {
                    if (auto picture = std::dynamic_pointer_cast<gallery::ZeVevuzRenderer>(cell)) {
                        found.push_back(std::move(picture));
                    }
                }
            }
        }
        return found;
    }
    // Throws when the grid has no such cell, rather than tapping on nothing.
    Target cell(int index) { return Target(*cells().at(index)->displayObject()); }
    // What the grid displays, as opposed to the list behind it, which the next helper reads; the
    // test holds one against the other.
    std::vector<std::string> shownGids() {
        std::vector<std::string> gids;
        for (const auto& shown : cells()) gids.push_back(shown->model()->gid());
        return gids;
    }
    std::vector<std::string> listedGids() {
        std::vector<std::string> gids;
        for (const auto& picture : pictures().all()) gids.push_back(picture->gid());
        return gids;
    }
};

TEST_P(MyStuffRoads, TheGridShowsEveryPictureOfTheListAndNoOther) {
    openTemplate("4004");
    save();
    driver().see(Target::view("ZeVevuzPreviewView"));

    GetParam().take(*this);
    closePreview();
    driver().see("MY ZUMBOS");
    // Without this, an empty grid over an empty list would pass as equal.
    ASSERT_FALSE(listedGids().empty());
    EXPECT_EQ(shownGids(), listedGids());
    driver().absent("You don't have any zumbos");
    // Each cell shows the thumbnail that its picture has now.
    for (const auto& shown : cells()) {
        const auto stored = files().read(folderOf(shown->model()->gid()) / (shown->model()->name() + "_tn.jpg"));
        ASSERT_TRUE(stored) << shown->model()->gid();
        // The bound is tighter than for a resaved picture: 45 dB allows a mean square of about 2,
        // so a cell still showing the thumbnail from before an overwrite fails. One of another
        // size scores 0.
        EXPECT_GT(psnr(shown->model()->thumb(), orFail(decodeImage(*stored))), 45) << shown->model()->gid();
    }
    // Every cell opens its own picture.
    for (std::size_t index = 0; index < listedGids().size(); ++index) {
        driver().tap(cell(int(index)));
        const auto pages = driver().all<gallery::ZeVevuzPreviewItem>();
        EXPECT_TRUE(std::ranges::any_of(pages, [&](const auto& page) {
            const auto shown = std::dynamic_pointer_cast<catalog::ZeVevuzModel>(page->data());
            return shown && shown->gid() == listedGids()[index];
        })) << index;
        // The grid has to be uncovered again before the next cell can be tapped.
        closePreview();
    }
}

// The roads leave between one and three pictures: one after the overwrite and both deletes, two
// after a new save or a save as new, three after two saves as new or the rebuilt list. Their names
// become part of the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Roads, MyStuffRoads,
                         testing::Values(ListRoad{"ANewSave",
                                                  [](MyStuffRoads& test) {
                                                      test.closePreview();
                                                      test.driver().tap("CREATE");
                                                      test.openTemplate("4002");
                                                      test.save();
                                                  }},
                                         ListRoad{"AnOverwrite",
                                                  [](MyStuffRoads& test) {
                                                      // The road starts with the preview open, so the
                                                      // editor can be entered straight from it.
                                                      test.editAgain();
                                                      // A picture of another shape, with another thumbnail.
                                                      test.cropTo(600, 300);
                                                      test.save();
                                                  }},
                                         ListRoad{"ASaveAsNew", [](MyStuffRoads& test) { test.saveAgainAsNew(); }},
                                         ListRoad{"TwoSavesAsNew",
                                                  [](MyStuffRoads& test) {
                                                      test.saveAgainAsNew();
                                                      test.saveAgainAsNew();
                                                  }},
                                         ListRoad{"ADeleteAfterASaveAsNew",
                                                  [](MyStuffRoads& test) {
                                                      test.saveAgainAsNew();
                                                      test.closePreview();
                                                      // The older of the two, the last cell.
                                                      test.driver().hold(test.cell(int(test.cells().size()) - 1),
                                                                         500ms);
                                                      test.driver().tap("DELETE");
                                                      test.confirmDelete();
                                                  }},
                                         ListRoad{"ADeleteInThePreview",
                                                  [](MyStuffRoads& test) {
                                                      test.saveAgainAsNew();
                                                      // Deletes from the preview of the newer picture,
                                                      // where the road above deletes the older one from
                                                      // the grid.
                                                      test.driver().tap(Target::image("gallery/delete-icon"));
                                                      test.confirmDelete();
                                                  }},
                                         ListRoad{"ARebuiltList",
                                                  [](MyStuffRoads& test) {
                                                      test.saveAgainAsNew();
                                                      test.loseTheListAndStartAgain();
                                                      // The first cell is the newest picture. Saving from
                                                      // it checks that a picture known only through the
                                                      // rebuilt list can still be edited and added to.
                                                      test.driver().tap(test.cell(0));
                                                      test.saveAgainAsNew();
                                                  }}),
                         [](const auto& road) { return road.param.name; });

using Holdings = PictureHoldings;

/// One way into a save, with the moments at which its loading box can be cancelled. A still save ends before the
/// driver's finger can reach Cancel: its cancel is tried where the box is answered directly.
struct SaveRoad {
    std::string name;
    // The shipped template that the road opens; it also decides whether the public copy is looked
    // up as a GIF or a JPEG.
    std::string file;
    bool overwrite = false;
    // Waits between OK and Cancel. An empty list skips the cancelling part of the test.
    std::vector<Duration> cancels;
};

void PrintTo(const SaveRoad& road, std::ostream* out) {
    *out << road.name;
}

class SaveFaults : public SaveJourney, public testing::WithParamInterface<SaveRoad> {
protected:
    // A snapshot of what is kept, so a single comparison shows whether a failed or cancelled save
    // left anything behind or took anything away.
    Holdings holdings() { return Holdings::of(facade(), publicFolder()); }

    /// Into the editor on the road's picture; an overwrite opens the picture that the road saved first.
    void open() {
        // The rate box that every fifth save brings.
        if (facade().hasMediator(gallery::RateBoxMediator::NAME)) driver().tap("NEVER");
        if (!GetParam().overwrite) return openTemplate(GetParam().file);
        // After a good save the preview is still open; otherwise the picture is reached through MY
        // STUFF by the title noted at the start.
        if (!driver().sees(Target::view("ZeVevuzPreviewView"))) {
            driver().tap("MY STUFF");
            driver().tap(Target(title_, 0));
        }
        editAgain();
        // Another size each time, so that every file of the new picture differs from the old one's.
        height_ = height_ == 300 ? 320 : 300;
        // From 0 the side goes to 300, then 320, then 300 again, so no two openings in a row ask
        // for the same size. This must happen before the caller takes its snapshot of the
        // document.
        auto& crop = *facade().retrieveProxy<document::CropViewProxy>()->getData().cropLayerModel;
        crop.imageWidth = height_;
        crop.imageHeight = height_;
    }

    /// SAVE and OK, as `save` does, while only the steps of the save itself are counted, and the `failing`th fails.
    /// Returns how many steps it took.
    int saveCounting(int failing) {
        // Shared, because the function given to the faults holds its own copies of these pointers,
        // and atomic, so that file work on another thread may count as well.
        const auto counted = std::make_shared<std::atomic<int>>(0);
        const auto armed = std::make_shared<std::atomic<bool>>(false);
        run().ioFaults().failWhen([=](IoStep step, const Path&) {
            // Steps that only open, read or list are passed over, as is everything while unarmed,
            // so the numbers refer to the steps that change something.
            if (!*armed || step == IoStep::Open || step == IoStep::Read || step == IoStep::List) return false;
            // Counting starts at 1, so `failing` 0 matches no step and gives a plain counting run.
            // With 3, the third step alone fails and later ones go through, though they are still
            // counted.
            return ++*counted == failing;
        });
        driver().tap("SAVE");
        // With settling on, the tap on OK would run the loop until it rests, and the save could be
        // over before the wait below. Arming comes after the prompt has opened and before OK, so
        // the prompt's own file work is left out.
        driver().setAutoSettle(false);
        *armed = true;
        driver().tap("OK");
        for (int wait = 0; wait < 300 && ui::loadingBox().visible(); ++wait) driver().wait(10ms);
        *armed = false;
        driver().setAutoSettle(true);
        driver().settle();
        // Without this the next ordinary save would still go through the faults.
        run().ioFaults().clear();
        return *counted;
    }

    /// Back in the editor as after a cancel, with every layer that it had.
    void expectBackInEditor(const std::string& document, std::size_t layers) {
        driver().see("SAVE");
        EXPECT_FALSE(ui::loadingBox().visible());
        EXPECT_EQ(documentText(), document);
        EXPECT_EQ(layerCount(), layers);
        // The instance is checked for null before the next line uses it.
        ASSERT_TRUE(editor::LayersPanelView::instance());
        EXPECT_TRUE(editor::LayersPanelView::instance()->visible());
    }

    /// The whole new picture: a new one's row and four files, or an overwrite's four new files under its row.
    void expectWholeNewPicture(const Holdings& before) {
        EXPECT_FALSE(editorOpen());
        driver().see(Target::view("ZeVevuzPreviewView"));
        const std::string gid = newestGid();
        // Four files and no more: a leftover temporary file would fail the count as surely as an
        // absent one.
        const auto folder = filesBelow(folderOf(gid));
        ASSERT_THAT(folder, SizeIs(4));
        if (!GetParam().overwrite) {
            EXPECT_THAT(storedGids(), SizeIs(before.gids.size() + 1));
            // Stored gids end with the newest, so the new row must have been added at the end.
            EXPECT_EQ(storedGids().back(), gid);
            return;
        }
        // An overwrite neither adds nor removes a row. That its files are new has to be shown from
        // their bytes and from the height set on opening.
        EXPECT_EQ(storedGids(), before.gids);
        const std::string stem = "ZeVevuz_" + gid;
        EXPECT_EQ(orFail(decodeImage(folder.at(stem + ".jpg"))).height(), height_);
        // The snapshot names files by their path below the store's folder, so the picture's folder
        // is made relative to it before the lookup.
        const Path inStore = std::filesystem::relative(folderOf(gid), Config::ugcDir());
        for (const auto& [name, bytes] : folder) {
            // The package records the layers, not the size: it is the same.
            if (name.ends_with(".zip")) continue;
            const auto old = before.pictureFiles.find((inStore / name).string());
            ASSERT_NE(old, before.pictureFiles.end()) << name;
            EXPECT_TRUE(bytes != old->second) << name << " is the old one";
        }
    }

    bool editorOpen() { return facade().hasMediator("EditorMediator"); }

    /// Whether the public folder holds the newest picture as it is stored.
    bool publicCopyMade() {
        const std::string gid = newestGid();
        const auto stored =
            files().read(folderOf(gid) / ("ZeVevuz_" + gid + (GetParam().file == "4002" ? ".gif" : ".jpg")));
        if (!stored) return false;
        for (const auto& [name, bytes] : filesBelow(publicFolder())) {
            // Any file with the same bytes will do, whatever its name, since the copy's name is
            // not what is being checked.
            if (bytes == *stored) return true;
        }
        return false;
    }

    // Set by the overwriting road alone, from the picture that it saves first.
    std::string title_;
    // The side last asked for on an overwrite, which the saved picture must then have; 0 until the
    // first opening.
    int height_ = 0;
};

TEST_P(SaveFaults, EveryFailedStepAndEveryCancelLeavesTheWholeNewPictureOrAllAsItWas) {
    const SaveRoad& road = GetParam();
    if (road.overwrite) {
        openTemplate(road.file);
        save();
        title_ = pictures().getModelByGid(newestGid())->title();
    }

    // A good save, to count its steps.
    open();
    const int steps = saveCounting(0);
    // Guards the loop below: with the counting broken, it would run few rounds or none and pass
    // without having tested anything.
    ASSERT_GT(steps, 5);

    for (int failing = 1; failing <= steps; ++failing) {
        SCOPED_TRACE("step " + std::to_string(failing) + " of " + std::to_string(steps));
        open();
        // Taken once the editor is open, so that whatever opening changes is not blamed on the
        // save.
        const Holdings before = holdings();
        const std::string document = documentText();
        const std::size_t layers = layerCount();
        saveCounting(failing);

        // Whether the editor has closed tells the two permitted outcomes apart: the new picture
        // stands, or everything is as it was.
        if (!editorOpen()) {
            // Only a step after the picture was recorded: the public copy, or tidying up. The save stands, and a copy
            // that failed (perhaps only in its last step, the folder's sync) says so.
            expectWholeNewPicture(before);
            if (driver().sees("The picture is saved, but it could not be copied to the Varnelt folder.")) {
                driver().tap("Close");
            } else {
                EXPECT_TRUE(publicCopyMade());
            }
            continue;
        }
        EXPECT_EQ(holdings(), before);
        EXPECT_TRUE(driver().sees("Not enough free disk space."));
        driver().tap("Close");
        expectBackInEditor(document, layers);
        // The same editor saves again with no fault set. The old snapshot still serves, because
        // the holdings were just found equal to it.
        save();
        expectWholeNewPicture(before);
    }

    for (const Duration moment : road.cancels) {
        SCOPED_TRACE("cancel after " + std::to_string(moment.count()) + " ms");
        open();
        const Holdings before = holdings();
        const std::string document = documentText();
        const std::size_t layers = layerCount();
        driver().tap("SAVE");
        // Settling would let the save finish inside the tap on OK, leaving no box to cancel.
        driver().setAutoSettle(false);
        driver().tap("OK");
        driver().wait(moment);
        // If the save is already over, the moment was too late to test a cancel, so the test stops
        // here instead of passing for the wrong reason.
        ASSERT_TRUE(ui::loadingBox().visible());
        driver().tap("Cancel");
        driver().setAutoSettle(true);
        // Gives work that might outlast the cancel two seconds to show itself in the holdings
        // before they are compared.
        driver().wait(2s);
        EXPECT_EQ(holdings(), before);
        expectBackInEditor(document, layers);
        save();
        expectWholeNewPicture(before);
    }
}

// The animated road alone has moments to cancel at, 250 ms and 1050 ms after OK; for the two still
// ones that loop has no rounds.
INSTANTIATE_TEST_SUITE_P(Roads, SaveFaults,
                         testing::Values(SaveRoad{"NewStill", "4004", false, {}},
                                         SaveRoad{"Overwrite", "4004", true, {}},
                                         SaveRoad{"NewAnimated", "4002", false, {250ms, 1050ms}}),
                         [](const auto& road) { return road.param.name; });

}  // namespace
}  // namespace varnelt::test
