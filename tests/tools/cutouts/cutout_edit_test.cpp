/*
 * Takes stored cutouts through editing, copying, deleting and reopening in the whole app, and
 * checks the layer on the canvas, the database rows and the files on disk against one another. An
 * edit acts on the selected layer and ends in one of two ways: the same cutout is overwritten
 * after a question, or a new one is stored beside it. The fixture's helpers place a layer, give it
 * a known picture and transform, and photograph the canvas for comparison.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "canvas/canvas/canvas.h"
#include "canvas/events/canvas_notifications.h"
#include "cutout_fixture.h"
#include "editor/overlays/overlays_panel.h"
#include "platform/core/arithmetic.h"
#include "tools/cutouts/cutout_layer_actions.h"
#include "tools/cutouts/cutouts_tab.h"

namespace varnelt::tools::test {
namespace {

using canvas::CanvasNotification;
using editor::MainMenuView;

constexpr const char* PROMPT = "Save this Cutout as new or overwrite it";

/// Pixels whose channels differ by more than a little, as resampling leaves them.
long differing(const BitmapData& one, const BitmapData& other) {
    // Pictures of different size count as different in every pixel of the first, which also keeps
    // the loop from reading outside the second.
    if (one.size() != other.size()) return long(one.width()) * one.height();
    long count = 0;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            const Argb a = one.pixel(x, y), b = other.pixel(x, y);
            for (int shift : {0, 8, 16, 24}) {
                // A pixel counts once, however many of its four channels differ: 30 apart in both
                // red and green adds 1, while exactly 24 apart adds nothing.
                if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > 24) {
                    ++count;
                    break;
                }
            }
        }
    }
    return count;
}

/// Where a point of the layer's picture lies on the canvas.
Point onCanvas(const document::Placement& placement, Point inPicture) {
    // The point goes through scale and rotation as a vector, and the position is added last, so
    // the position itself is neither scaled nor turned. Scales are taken as magnitudes, so a
    // negative one does not mirror the result.
    return placement.position() + Matrix{}
                                      .scale(std::abs(placement.scaleX), std::abs(placement.scaleY))
                                      .rotate(toRadians(placement.rotation))
                                      .mapVector(inPicture);
}

class CutoutEditTest : public CutoutTest {
protected:
    /// A new cutout of a photo, placed and selected.
    std::shared_ptr<document::CutoutLayerModel> placeCutout(int width = 400, int height = 300) {
        drawFrom(photoFile(width, height));
        driver().tap("DONE");
        driver().tap("OK");
        // The result is null if no cutout layer ended up selected, so callers that go on to use
        // the layer assert it first.
        return selectedCutout();
    }

    /// The layer shows a picture whose left `margin` is clear, as though it had been rubbed out; scaled and turned.
    void prepare(document::CutoutLayerModel& layer, int margin) {
        BitmapData picture = *BitmapData::transparent(400, 300);
        // The picture is fixed at 400 by 300, the default size of placeCutout(). With a margin of
        // 100, the 300 columns from x = 100 are copied to the same x, so the pixels that remain
        // keep their place.
        picture.copyPixels(photo(400, 300), {double(margin), 0, 400.0 - margin, 300}, {double(margin), 0});
        layer.setPicture(picture);
        layer.placement.scaleX = layer.placement.scaleY = 1.3;
        layer.placement.rotation = 30;
        // The model was changed directly, so the canvas has to be told to draw it again.
        facade().sendNotification(CanvasNotification::REDRAW_CURRENT);
        driver().settle();
    }

    /// The canvas without the selection's handles.
    BitmapData unselectedPicture() {
        // The selection is not put back afterwards. A test that goes on to edit the layer must
        // select it again.
        facade().sendNotification(CanvasNotification::DESELECT);
        driver().settle();
        return canvas().currentCanvas()->takeSnapshot().orEmpty();
    }
};

TEST_F(CutoutEditTest, AnOverwriteOfATurnedLayerKeepsItsGidItsRowAndWhereItsPixelsAre) {
    const auto layer = placeCutout();
    ASSERT_TRUE(layer);
    const std::string gid = layer->cutout()->gid();
    const auto [_, size] = rows().front();
    prepare(*layer, 100);
    const BitmapData before = unselectedPicture();
    // The snapshot dropped the selection, and EDIT needs it, so the layer is selected again both
    // on the canvas and in the store.
    facade().sendNotification(CanvasNotification::SELECT_LAYER_BY_MODEL, layer);
    store().selectModel(layer);
    const Point corner = onCanvas(layer->placement, {400, 300});

    driver().tap("EDIT");
    EXPECT_EQ(menuType(), MainMenuView::TYPE_CUTOUT_EDIT);
    driver().tap("DONE");
    driver().see(PROMPT);
    driver().tap("OK");
    EXPECT_EQ(menuType(), MainMenuView::TYPE_MAIN);

    EXPECT_EQ(selectedCutout(), layer);
    EXPECT_EQ(layer->cutout()->gid(), gid);
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows().front().second, size);  // the size first stored
    // Saving trims the 100 clear columns, so 400 by 300 becomes 300 by 300.
    EXPECT_EQ(decodeImage(cutoutFiles().at(gid + ".png"))->size(), (Size{300, 300}));
    EXPECT_EQ(layer->placement.rotation, 30);
    // The old picture's corner (400, 300) is (300, 300) in the trimmed one. For it to stay put,
    // the layer's position has to move by 100 × 1.3 = 130 along the turned x axis.
    const Point after = onCanvas(layer->placement, {300, 300});
    EXPECT_NEAR(after.x, corner.x, 0.5);
    EXPECT_NEAR(after.y, corner.y, 0.5);
    // Resampling may change a few pixels, but fewer than one in a thousand: a canvas of 900 by
    // 1200 would allow at most 1079.
    EXPECT_LT(differing(unselectedPicture(), before), before.width() * before.height() / 1000);
}

TEST_F(CutoutEditTest, AfterCopyAnEditIsSavedAsNewWithoutAQuestionAndTheOtherLayerKeepsTheOldCutout) {
    const auto source = placeCutout();
    ASSERT_TRUE(source);
    const std::string gid = source->cutout()->gid();
    driver().tap("COPY");
    const auto copy = selectedCutout();
    ASSERT_NE(copy, source);
    // The copy is a layer of its own but points to the same cutout object, so overwriting that
    // cutout would change the source layer too.
    ASSERT_EQ(copy->cutout(), source->cutout());
    const auto files = cutoutFiles();

    driver().tap("EDIT");
    rub({0, 150}, {400, 150});
    driver().tap("DONE");
    driver().absent(PROMPT);
    EXPECT_EQ(menuType(), MainMenuView::TYPE_MAIN);

    const auto saved = selectedCutout();
    ASSERT_TRUE(saved);
    EXPECT_NE(saved->cutout()->gid(), gid);
    EXPECT_EQ(rows().size(), 2u);
    EXPECT_EQ(gallery().ugc().front()->gid(), saved->cutout()->gid());
    EXPECT_EQ(editorList().all().front(), saved->cutout());
    // The copy's place in the order, and the source untouched, files and all.
    const auto& layers = store().document()->layers;
    EXPECT_EQ(layers.back(), saved);
    EXPECT_NE(std::ranges::find(layers, source), layers.end());
    // Saving as new puts another layer in the copy's place instead of changing the copy.
    EXPECT_EQ(std::ranges::find(layers, copy), layers.end());
    EXPECT_EQ(source->cutout()->gid(), gid);
    // Only the names from before the edit are compared, since the new cutout adds files of its
    // own. A name that has gone makes at() throw, which also fails the test.
    for (const auto& [name, bytes] : files) EXPECT_EQ(cutoutFiles().at(name), bytes) << name;
}

TEST_F(CutoutEditTest, LayersThatShowOneCutoutUnderDifferentIdsCountAsSharingIt) {
    const auto source = placeCutout();
    driver().tap("COPY");
    const auto copy = selectedCutout();
    // With this id the copy no longer matches the source, so a check that compared layer ids would
    // take the copy for the only layer of its cutout and ask the question.
    copy->layerID = source->layerID + 1000;
    // A stamp that happens to carry the cutout's id shows another picture.
    const auto stamps = facade().retrieveProxy<catalog::StampListProxy>()->stamps();
    ASSERT_FALSE(stamps.empty());
    auto stamp = std::make_shared<document::StampLayerModel>(stamps.front());
    stamp->layerID = source->layerID;
    store().addLayer(stamp);

    driver().tap("EDIT");
    driver().tap("DONE");
    driver().absent(PROMPT);
    // The second row shows that the edit was stored as new, not merely that the question was left
    // out.
    EXPECT_EQ(rows().size(), 2u);
}

TEST_F(CutoutEditTest, AFailedOverwriteLeavesTheOldFilesThePlaceAndTheStrokes) {
    const auto layer = placeCutout();
    ASSERT_TRUE(layer);
    const auto files = cutoutFiles();
    int failures = 0;
    // Round n makes the nth writing step fail, so each step of the save gets its turn. The loop
    // ends with the first round whose save goes through.
    for (int n = 1;; ++n) {
        SCOPED_TRACE("step " + std::to_string(n));
        driver().tap("EDIT");
        largestBrush();
        rub({0, 150}, {400, 150});
        // This is a copy, not a reference, so it still holds the old position if the failed save
        // moves the layer.
        const document::Placement placement = layer->placement;
        run().ioFaults().failWhen([n, seen = 0](IoStep step, const Path&) mutable {
            // Reads and opens return early and are not counted. With n = 3, the third step of any
            // other kind fails, and seen starts at 0 again in the next round.
            return step != IoStep::Read && step != IoStep::Open && ++seen == n;
        });
        driver().tap("DONE");
        driver().tap("OK");
        const bool fired = run().ioFaults().fired();
        run().ioFaults().clear();
        if (menuType() == MainMenuView::TYPE_MAIN) {
            EXPECT_NE(cutoutFiles(), files);
            break;
        }
        // A save that failed with no fault injected stops the test here; otherwise the loop would
        // have no end.
        ASSERT_TRUE(fired);
        ++failures;
        driver().see("Not enough free disk space.");
        driver().tap("Close");
        EXPECT_EQ(menuType(), MainMenuView::TYPE_CUTOUT_EDIT);
        EXPECT_EQ(cutoutFiles(), files);
        EXPECT_EQ(layer->placement.x(), placement.x());
        EXPECT_EQ(layer->placement.y(), placement.y());
        // The point lies in the middle of the stroke, so an alpha of 0 shows that the edit
        // survived the failure.
        EXPECT_EQ(editedAlpha(200, 150), 0);
        // The edit is thrown away here, which is why each round opens it and rubs again.
        driver().tap("CANCEL");
    }
    // Guards against a save that met too few writing steps for the loop to prove much.
    EXPECT_GE(failures, 4);
    EXPECT_EQ(rows().size(), 1u);
}

TEST_F(CutoutEditTest, AShippedCutoutIsAskedAboutAndSavedAsANewOneOfTheUsers) {
    const auto shipped = editorList().cutoutsAssets();
    ASSERT_FALSE(shipped.empty());
    facade().sendNotification(CUTOUTS_PANEL_SELECT, {shipped.front(), true});
    driver().settle();
    ASSERT_TRUE(selectedCutout());
    driver().tap("EDIT");
    driver().tap("DONE");
    // The question differs from PROMPT, as a shipped cutout offers no overwriting.
    driver().see("Save the cutout?");
    driver().tap("OK");
    EXPECT_EQ(rows().size(), 1u);
    EXPECT_FALSE(selectedCutout()->cutout()->preinstalled());
}

TEST_F(CutoutEditTest, ACutoutThatCannotBeReadSaysSoAndAddsNoLayer) {
    const auto layer = placeCutout();
    const std::size_t count = store().document()->layers.size();
    // Only the file goes; the layer and the list entry stay in memory. Copying and selecting in
    // the panel must therefore each find out for themselves that the picture cannot be loaded.
    ASSERT_TRUE(files().remove(*catalog::Config::resolveCutout(layer->cutout()->gid())));
    driver().tap("COPY");
    driver().see("Error loading cutout.");
    driver().tap("Close");
    facade().sendNotification(CUTOUTS_PANEL_SELECT, {layer->cutout(), true});
    driver().settle();
    driver().see("Error loading cutout.");
    EXPECT_EQ(store().document()->layers.size(), count);
}

}  // namespace
}  // namespace varnelt::tools::test

namespace varnelt::tools::test {
namespace {

TEST_F(CutoutEditTest, APictureWithAUserCutoutOpensAgainAfterThatCutoutWasDeletedFromMyStuff) {
    const auto layer = placeCutout();
    ASSERT_TRUE(layer);
    const std::string gid = layer->cutout()->gid();
    driver().tap("SAVE");
    driver().tap("OK");
    ASSERT_FALSE(facade().hasMediator("EditorMediator"));

    // Deleting takes three steps: the mark on the cutout, the notification that acts on marked
    // ones, and the OK to its question.
    gallery().ugc().front()->setToDelete(true);
    facade().sendNotification(mvc::Notification<>{"CutoutsTabDeleteMarked"});
    driver().settle();
    driver().tap("OK");
    ASSERT_TRUE(rows().empty());
    ASSERT_TRUE(cutoutFiles().empty());

    driver().tap(Target::image("gallery/zumboize-icon"));
    ASSERT_TRUE(facade().hasMediator("EditorMediator"));
    driver().absent("There was an error while loading a stamp!");
    const auto& layers = store().document()->layers;
    const auto again = std::ranges::find_if(layers, [&](const auto& each) {
        const auto cutout = std::dynamic_pointer_cast<document::CutoutLayerModel>(each);
        return cutout && cutout->cutout()->gid() == gid;
    });
    ASSERT_NE(again, layers.end());
    // The search accepted only cutout layers, so the static cast needs no check. The layer must
    // have its picture although the cutout's files and row are gone.
    EXPECT_TRUE(std::static_pointer_cast<document::CutoutLayerModel>(*again)->instance());
}

}  // namespace
}  // namespace varnelt::tools::test

namespace varnelt::tools::test {
namespace {

TEST_F(CutoutEditTest, TheIconOpensTheCutoutsTabWithNothingSelectedUnlessTheTemplateLocksTheLayer) {
    const auto layer = placeCutout();
    ASSERT_TRUE(layer);
    layer->stageLocked = true;
    facade().sendNotification(EDIT_CUTOUT_PANEL_ICON_TAP);
    driver().settle();
    // With the layer locked, the tap changes nothing and the selection stays.
    EXPECT_EQ(selectedCutout(), layer);

    layer->stageLocked = false;
    facade().sendNotification(EDIT_CUTOUT_PANEL_ICON_TAP);
    driver().settle();
    EXPECT_FALSE(store().selectedModel());
    // This local name hides the fixture's gallery() for the rest of the test.
    const auto gallery = driver().find<editor::OverlaysPanel>();
    EXPECT_EQ(gallery->panelID(), editor::OverlaysPanel::CUTOUTS);
    // A tile adds another layer of the same cutout.
    driver().tap(Target::image("editor/stamp-background-border"));
    EXPECT_EQ(store().document()->layers.size(), 2u);
}

}  // namespace
}  // namespace varnelt::tools::test
