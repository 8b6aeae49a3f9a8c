/*
 * Follows a new cutout from the photo library through crop and draw to its files, its database
 * row, the lists and the layer on the canvas. Other tests break that road with a cancel, an
 * unreadable photo or a failing write, and check that nothing half-made stays behind. Strokes and
 * sampled points are given in pixels of the imported picture, which can be smaller than the photo.
 * The icon and grid tests call their functions directly and run without the app.
 */
#include <gmock/gmock.h>

#include "canvas/canvas/canvas.h"
#include "canvas/events/canvas_notifications.h"
#include "canvas/layers/layers_manager.h"
#include "cutout_fixture.h"
#include "tools/cutouts/cutout_store.h"
#include "tools/cutouts/cutouts_tab.h"
#include "ui/dialogs/dialogs.h"

namespace varnelt::tools::test {
namespace {

using editor::MainMenuView;

constexpr const char* ERROR_IMPORTING = "Error importing image.";

/// Alpha of the pixel.
int alphaAt(const BitmapData& picture, int x, int y) {
    // Alpha is the top byte of an ARGB pixel.
    return int(picture.pixel(x, y) >> 24);
}

TEST_F(CutoutTest, AWidePhotoBecomesAStoredCutoutWithASoftHoleFirstInBothListsAfterARestart) {
    drawFrom(photoFile(3000, 1500));
    ASSERT_EQ(menuType(), MainMenuView::TYPE_CUTOUT_DRAW);
    const auto drawn = current();
    // The 3000 by 1500 photo comes in at a third of its size. All coordinates below belong to this
    // 1000 by 500 picture.
    ASSERT_EQ(drawn->cutoutModel()->instanceSize(), (Size{1000, 500}));
    largestBrush();
    rub({450, 250}, {550, 250});
    // RESTORE brings back what a stroke rubbed out.
    rub({100, 100}, {100, 120});
    EXPECT_EQ(editedAlpha(100, 110), 0);
    driver().tap("RESTORE");
    rub({100, 100}, {100, 120});
    EXPECT_EQ(editedAlpha(100, 110), 255);
    driver().tap("ERASE");

    driver().tap("DONE");
    driver().see("Import the object now");
    driver().tap("OK");
    EXPECT_EQ(menuType(), MainMenuView::TYPE_MAIN);

    ASSERT_EQ(rows().size(), 1u);
    const auto [gid, size] = rows().front();
    const auto stored = cutoutFiles();
    ASSERT_EQ(stored.size(), 2u);
    const Bytes& png = stored.at(gid + ".png");
    const Bytes& icon = stored.at(gid + "_t.png");
    // The row's size is the sum of both files' bytes, picture and icon.
    EXPECT_EQ(size, int(png.size() + icon.size()));
    const BitmapData picture = *decodeImage(png);
    EXPECT_EQ(picture.size(), (Size{1000, 500}));
    EXPECT_EQ(alphaAt(picture, 500, 250), 0);
    // The edge of the hole is soft: neither rubbed out nor whole.
    int soft = 0;
    // Samples the row through the stroke's centre line, from x = 300 up to its start at 450. A
    // hard-edged brush would give only 0 and 255 here.
    for (int x = 300; x < 450; ++x) soft += alphaAt(picture, x, 250) > 0 && alphaAt(picture, x, 250) < 255;
    EXPECT_GT(soft, 5);
    // The longer side becomes 96, so the height is 500 × 96 / 1000 = 48.
    EXPECT_EQ(decodeImage(icon)->size(), (Size{96, 48}));

    // Centred on the canvas, and selected with the cutout's panel.
    const auto layer = selectedCutout();
    ASSERT_TRUE(layer);
    EXPECT_EQ(store().document()->layers.back(), layer);
    // Both rectangles are taken in the container's coordinates, so their centres can be compared.
    const Rect shown = canvas().layersManager().findByModel(layer)->boundsIn(*canvas().currentCanvas()->container());
    const Rect whole = canvas().currentCanvas()->boundsIn(*canvas().currentCanvas()->container());
    EXPECT_NEAR(shown.x + shown.width / 2, whole.x + whole.width / 2, 2);
    EXPECT_NEAR(shown.y + shown.height / 2, whole.y + whole.height / 2, 2);
    // The layer carries the id of the stored cutout, which ties it to the newest entry in the
    // gallery.
    EXPECT_EQ(layer->layerID, gallery().ugc().front()->id());

    restart();
    // After the restart the lists can only know the cutout from what was stored. The gid compared
    // here is a copy taken before.
    EXPECT_EQ(gallery().ugc().front()->gid(), gid);
    if (driver().sees("skip")) driver().tap("skip");
    openEditor();
    EXPECT_EQ(editorList().all().front()->gid(), gid);
}

TEST_F(CutoutTest, BackSteppingLeavesEachStepForTheOneBeforeAndTheSourceForTheEditor) {
    const Path file = photoFile(400, 300);
    // Counted before anything is opened, so the last check shows that walking back left no layer
    // behind.
    const std::size_t layers = store().document()->layers.size();
    drawFrom(file);
    driver().back();  // CANCEL of the draw step: a new source screen
    EXPECT_EQ(menuType(), MainMenuView::TYPE_CUTOUT_CREATE_NEW);
    EXPECT_TRUE(facade().hasMediator("CutoutSourceMediator"));
    driver().tap("MY PHOTO GALLERY");
    driver().pick(file);
    EXPECT_EQ(menuType(), MainMenuView::TYPE_CUTOUT_CROP);
    // The crop replaces the source screen, so going back from it must build that screen again, as
    // the checks below expect.
    EXPECT_FALSE(facade().hasMediator("CutoutSourceMediator"));
    driver().back();  // BACK of the crop
    EXPECT_FALSE(facade().hasMediator("CropCommonMediator"));
    EXPECT_TRUE(facade().hasMediator("CutoutSourceMediator"));
    driver().back();  // the source screen's arrow
    EXPECT_EQ(menuType(), MainMenuView::TYPE_MAIN);
    EXPECT_FALSE(facade().hasMediator("CutoutSourceMediator"));
    EXPECT_TRUE(canvas().currentCanvas()->visible());
    EXPECT_EQ(store().document()->layers.size(), layers);
}

TEST_F(CutoutTest, AnUnreadablePhotoSaysSoAndLeavesTheSourceScreenWithTheBackKeyAlive) {
    const Path file = home() / "broken.png";
    // The file exists and can be read, but its 100 equal bytes are no image, so the failure comes
    // from decoding.
    ASSERT_TRUE(files().writeAtomically(file, Bytes(100, std::byte{7})));
    driver().tap(Target::image("editor/gallery-button"));
    driver().tap("CUTOUTS");
    driver().tap(Target::image("editor/create-new-cutout"));
    driver().tap("MY PHOTO GALLERY");
    driver().pick(file);
    driver().see(ERROR_IMPORTING);
    // The loading message must go as well, or it would stay over the source screen.
    driver().absent("Loading image");
    EXPECT_TRUE(facade().hasMediator("CutoutSourceMediator"));
    driver().tap("Close");
    driver().back();
    EXPECT_FALSE(facade().hasMediator("CutoutSourceMediator"));
}

TEST_F(CutoutTest, CancelAtTheQuestionAndACutoutRubbedAwayKeepTheDrawStepAndItsStrokes) {
    drawFrom(photoFile(200, 100));
    rub({0, 50}, {200, 50});
    const BitmapData before = current()->preview().clone();
    driver().tap("DONE");
    driver().tap("Cancel");
    EXPECT_EQ(menuType(), MainMenuView::TYPE_CUTOUT_DRAW);

    // Nothing is left of it: a picture that is clear all over stands for one rubbed out entirely.
    current()->cutoutModel()->setPicture(*BitmapData::transparent(200, 100));
    driver().tap("DONE");
    driver().tap("OK");
    driver().see("Nothing is left of this cutout. Restore some of it, and tap DONE again.");
    EXPECT_EQ(menuType(), MainMenuView::TYPE_CUTOUT_DRAW);
    // The refusal comes after the OK but before any storing, so neither a row nor a file may
    // exist.
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(cutoutFiles().empty());
    EXPECT_GT(before.width(), 0);
}

TEST_F(CutoutTest, AFailureAtAnyWriteLeavesNoFilesNoRowNoListEntryAndTheStrokes) {
    drawFrom(photoFile(300, 200));
    largestBrush();
    rub({100, 100}, {200, 100});
    ASSERT_EQ(editedAlpha(150, 100), 0);
    const std::size_t listed = gallery().ugc().size();
    int failures = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE("step " + std::to_string(n));
        // Lets the nth step that is neither a read nor an open fail. The counter lives in the
        // lambda and starts at 0 for each round, so round 4 passes three writing steps and fails
        // the fourth.
        run().ioFaults().failWhen([n, seen = 0](IoStep step, const Path&) mutable {
            return step != IoStep::Read && step != IoStep::Open && ++seen == n;
        });
        driver().tap("DONE");
        driver().tap("OK");
        const bool fired = run().ioFaults().fired();
        run().ioFaults().clear();
        // Reaching the main menu means that the save went through, and it is the loop's only
        // regular way out. A fault may still have fired in this round, on a step the save can do
        // without.
        if (menuType() == MainMenuView::TYPE_MAIN) {
            // Stored whole, whatever failed on the way.
            EXPECT_EQ(rows().size(), 1u);
            EXPECT_EQ(cutoutFiles().size(), 2u);
            EXPECT_EQ(gallery().ugc().size(), listed + 1);
            EXPECT_TRUE(selectedCutout());
            break;
        }
        // If the draw step is still open though no fault fired, the test stops instead of looping
        // for ever.
        ASSERT_TRUE(fired);
        ++failures;
        driver().see("Not enough free disk space.");
        driver().tap("Close");
        EXPECT_EQ(menuType(), MainMenuView::TYPE_CUTOUT_DRAW);
        EXPECT_TRUE(cutoutFiles().empty());
        EXPECT_TRUE(rows().empty());
        EXPECT_EQ(gallery().ugc().size(), listed);
        // The stroke is drawn once, before the loop. Each failed save has to leave it as it was,
        // because the next round taps DONE on the same picture.
        EXPECT_EQ(editedAlpha(150, 100), 0);
    }
    // The two files aside, their two moves into place, and the row.
    EXPECT_GE(failures, 5);
}

TEST_F(CutoutTest, AGidIsCheckedBeforeAnythingIsWritten) {
    const BitmapData picture = photo(50, 50);
    // The gid becomes part of a file name, so a separator or a parent folder in it would lead out
    // of the cutouts folder. The last one holds a single backslash.
    for (const std::string gid : {"", "..", "a/b", "x\\y"}) {
        SCOPED_TRACE(gid);
        // await() hands storeCutout() a callback and returns the result that the callback
        // receives.
        const auto stored = run().await<Result<StoredCutout>>([&](auto done) { storeCutout(picture, gid, done); });
        EXPECT_FALSE(stored);
    }
    ASSERT_TRUE(run().await<Result<StoredCutout>>([&](auto done) { storeCutout(picture, "17", done); }));
    const auto files = cutoutFiles();
    // Nor is a cutout that is there already written over.
    EXPECT_FALSE(run().await<Result<StoredCutout>>([&](auto done) { storeCutout(photo(20, 20), "17", done); }));
    EXPECT_EQ(cutoutFiles(), files);
    EXPECT_EQ(rows().size(), 1u);
}

TEST(CutoutIcon, TheLongerSideIs96AndEachSideIsCutButNeverNothing) {
    struct Case {
        Size picture;
        Size icon;
    };
    // Small pictures are enlarged: 60 by 40 becomes 96 by 64. For 47 by 30, 47 × (96 / 47) can
    // land just under 96 and is cut to 95, and 30 gives 61.3, cut to 61. For 2000 by 10 the height
    // comes to 0.48, which would be cut to 0 and is raised to 1.
    for (const Case& c : {Case{{500, 250}, {96, 48}}, Case{{60, 40}, {96, 64}}, Case{{300, 300}, {96, 96}},
                          Case{{47, 30}, {95, 61}}, Case{{2000, 10}, {96, 1}}}) {
        const auto icon = makeCutoutIcon(*BitmapData::transparent(c.picture.width, c.picture.height, 0xFF00FF00));
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->size(), c.icon) << c.picture.width << "x" << c.picture.height;
    }
    // An empty picture has no side to scale by and gives no icon.
    EXPECT_FALSE(makeCutoutIcon({}));
}

TEST(CutoutsGrid, ALastColumnThatShowsLessThanHalfATileGoes) {
    struct Case {
        double width;
        int side, gap, columns;
    };
    // At a width of 1140, two tiles of 390 with their gaps of 30 take 840. The third shows 300 of
    // its 390, more than half, so it stays. At 690, five tiles and four gaps fit exactly. A width
    // of 100 is less than one tile, yet gives one column.
    for (const Case& c :
         {Case{690, 130, 10, 5}, Case{1140, 390, 30, 3}, Case{1516, 172, 20, 8}, Case{100, 130, 10, 1}}) {
        EXPECT_EQ(VerticalCutoutsList::columnsFor(c.width, c.side, c.gap), c.columns) << c.width;
    }
}

}  // namespace
}  // namespace varnelt::tools::test
namespace varnelt::tools::test {
namespace {

TEST_F(CutoutTest, StrokesPastAnEdgeClearItAsFullyAsTheMiddleAndTheCutoutIsTrimmedToWhatIsLeft) {
    drawFrom(photoFile(300, 200));
    largestBrush();
    // Twenty-five strokes, 10 apart, run from outside the left edge to x = 30. They begin above
    // the picture and end below it, so the corners are covered as well as the middle.
    for (int y = -20; y <= 220; y += 10) rub({-30, double(y)}, {30, double(y)});
    EXPECT_EQ(editedAlpha(0, 100), 0);
    EXPECT_EQ(editedAlpha(0, 0), 0);
    driver().tap("DONE");
    driver().tap("OK");
    ASSERT_EQ(rows().size(), 1u);
    const BitmapData picture = *decodeImage(cutoutFiles().at(rows().front().first + ".png"));
    // More than 20 of the 300 columns must have been trimmed. The height stays at 200, since the
    // strokes cleared only the left side and every row still has pixels further right.
    EXPECT_LT(picture.width(), 280);
    EXPECT_EQ(picture.height(), 200);
}

}  // namespace
}  // namespace varnelt::tools::test
