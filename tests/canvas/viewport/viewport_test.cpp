/*
 * Drives a viewport by simulated touches and direct calls, then checks the canvas, the layer
 * models and the events that result. Each test opens a flat photo through the shared fixture, adds
 * layers to the document and to the viewport, and acts in stage coordinates. Distances on the
 * stage are divided by the zoom before they are compared with a model, whose placement is in
 * document units. Events are gathered by name, and tests clear that list just before the step they
 * are about. The later tests swap the working canvas for one zoomed onto a layer or made for a new
 * cutout, and check what normalMode() brings back.
 */
#include "canvas/viewport/viewport.h"

#include <gmock/gmock.h>

#include "canvas/canvas/canvas.h"
#include "canvas/decorators/dashed_rectangle.h"
#include "canvas/decorators/transform_gesture_decorator.h"
#include "canvas/layers/cutout_layer.h"
#include "canvas/layers/layers_manager.h"
#include "canvas/layers/stamp_layer.h"
#include "canvas/layers/text_layer.h"
#include "catalog/items/item_models.h"
#include "document/layers/crop_layer_model.h"
#include "document/layers/stamp_layer_model.h"
#include "document/layers/text_layer_model.h"
#include "document/package/package_bounds.h"
#include "platform/core/arithmetic.h"
#include "platform/display/bitmap.h"
#include "support/canvas/canvas_run.h"
#include "support/driver.h"

namespace varnelt::canvas {
namespace {

using document::StampLayerModel;
using testing::ElementsAre;

// A stamp model that carries a flat picture of the given size, so that its extent on the canvas is
// known in advance.
std::shared_ptr<StampLayerModel> makeStamp(int width, int height, Color color = 0xE04020) {
    const auto model =
        std::make_shared<StampLayerModel>(std::make_shared<catalog::StampModel>(catalog::Stamp{.id = 7}));
    model->setPicture(*BitmapData::opaque(width, height, color));
    return model;
}

// Holds one run with its touch driver and the names of the viewport events heard so far. Tests
// call open() first, since the viewport's canvas and the document come from it.
class ViewportTest : public testing::Test {
protected:
    // Opens a flat photo and starts recording events. A failed ASSERT in here leaves only this
    // helper, and the test that called it carries on.
    void open(int width = 1000, int height = 1000) {
        ASSERT_TRUE(run.openPhoto(*BitmapData::opaque(width, height, 0x406080)));
        for (const auto* type : {&ViewportEvent::SELECT_LAYER, &ViewportEvent::DESELECT, &ViewportEvent::LONG_TAP,
                                 &ViewportEvent::BACKGROUND_TAP}) {
            // The type is captured as a pointer by value, since the loop variable is gone when the
            // event arrives. The list keeps views of the names, not copies, so the names must
            // outlive it.
            listener.listen(viewport(), *type, [this, type] { heard.emplace_back(type->name); });
        }
    }
    Viewport& viewport() { return run.viewport(); }
    // The model enters the document before its view is made, as the two are separate steps. The
    // view is then looked up by its model, and the cast holds because a stamp model was added.
    std::shared_ptr<StampLayer> addStamp(int width = 200, int height = 100, bool select = true) {
        const auto model = makeStamp(width, height);
        run.document()->addLayer(model);
        viewport().addStamp(model, select);
        return std::static_pointer_cast<StampLayer>(viewport().layersManager().findByModel(model));
    }
    /// The centre of a stamp on the stage.
    Point centreOf(const StampLayer& stamp) const { return stamp.bitmapContainer()->boundsIn(stage()).center(); }
    // A point 20 pixels in from the canvas's lower left corner, which the stamps in these tests
    // must leave uncovered. It is worked out anew at each call, so it follows a canvas that has
    // moved or changed its zoom.
    Point emptySpot() const {
        const Rect canvas = run.viewport().currentCanvas()->boundsIn(stage());
        return {canvas.x + 20, canvas.bottom() - 20};
    }

    // Declared before the driver, which is built from it, and therefore destroyed after the driver
    // and the listener.
    test::CanvasRun run;
    test::Driver driver{run};
    Object listener;
    std::vector<std::string_view> heard;
};

TEST_F(ViewportTest, TheCanvasIsFittedIntoTheRectangleBelowTheMenuBar) {
    open(600, 1000);
    const double dpMul = dp(1);
    const Rect rect = viewport().viewportRect();
    // The top edge is the 96 dp of the menu bar plus a margin of 10, and the height also gives up
    // 10 at the bottom. At one pixel per dp the 720 by 1280 stage leaves {10, 106, 700, 1164}.
    EXPECT_EQ(rect, (Rect{10 * dpMul, 106 * dpMul, 720 - 20 * dpMul, 1280 - 116 * dpMul}));
    const Canvas& canvas = *viewport().currentCanvas();
    EXPECT_DOUBLE_EQ(canvas.viewportHeight(), rect.height);
    // The height is the limit for this photo: at one pixel per dp the zoom is 1.164, and the width
    // of 600 becomes 698.4, just inside 700.
    EXPECT_DOUBLE_EQ(canvas.zoom(), rect.height / 1000);
    EXPECT_EQ(canvas.x(), rect.x + halve(rect.width - canvas.viewportWidth()));
    EXPECT_EQ(canvas.y(), rect.y);
    // Without a real turn the layout has to come out the same, so a repeated call must not shift
    // the canvas.
    viewport().orientationChange();
    EXPECT_EQ(canvas.x(), rect.x + halve(rect.width - canvas.viewportWidth()));
}

TEST_F(ViewportTest, InLandscapeTheMenuBarIsAlongTheLeftEdge) {
    open(1600, 900);
    run.turnTo(Orientation::Landscape);
    viewport().orientationChange();
    const double dpMul = dp(1);
    const double width = stage().stageWidth();
    const double height = stage().stageHeight();
    // Guards the expectations below, which mean nothing unless the stage has really turned.
    ASSERT_GT(width, height);
    const Rect rect = viewport().viewportRect();
    // The menu bar now takes its 96 dp from the width instead of the height, and the margins of 10
    // stay on all sides.
    EXPECT_EQ(rect.x, toInt(96 * dpMul + 10 * dpMul));
    EXPECT_EQ(rect.height, toInt(height - 20 * dpMul));
    EXPECT_EQ(rect.width, toInt(width - 96 * dpMul - 20 * dpMul));
    EXPECT_EQ(rect.y, halve(height - rect.height));
    const Canvas& canvas = *viewport().currentCanvas();
    // The reverse of portrait: the canvas starts at the left edge of the rectangle and is centred
    // from top to bottom.
    EXPECT_EQ(canvas.x(), rect.x);
    EXPECT_EQ(canvas.y(), rect.y + halve(rect.height - canvas.viewportHeight()));
    EXPECT_LE(canvas.viewportWidth(), rect.width);
}

TEST_F(ViewportTest, TheSavedPictureHasExactlyTheOutputSize) {
    // Sides such as 999 and 1847 scale to fractions on the screen, so a size worked back from
    // whole screen pixels could be one off.
    for (const Size size : {Size{1000, 554}, Size{1000, 750}, Size{999, 1000}, Size{1847, 1000}}) {
        open(toInt(size.width), toInt(size.height));
        const auto& crop = *run.document()->cropLayerModel();
        const auto picture = run.savePicture();
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->size(), (Size{double(crop.imageWidth), double(crop.imageHeight)})) << size.width;
        EXPECT_EQ(picture->size(), size);
    }
}

TEST_F(ViewportTest, TheSaveCanvasDrawnInSlicesIsTheOneDrawnAtOnceAndACancelStopsItBeforeAnyLayer) {
    open();
    for (const int width : {300, 200, 100}) addStamp(width, 80);
    // The document's order, which is not the order in which the views were made.
    auto& layers = run.document()->layers;
    // The stamps were added with widths 300, 200 and 100, and the document now lists them as 100,
    // 200 and 300. A canvas stacked in the order of creation would fail below.
    std::swap(layers[0], layers[2]);
    const auto& crop = *run.document()->cropLayerModel();
    const auto atOnce = run.savePicture();
    ASSERT_TRUE(atOnce);

    std::shared_ptr<SaveCanvas> sliced;
    // The scope ties the callback to a request that can be cancelled, which the second half of the
    // test relies on.
    Scope waiting;
    viewport().createSaveCanvas(
        crop.imageWidth, crop.imageHeight,
        waiting.pending([&](Result<std::shared_ptr<SaveCanvas>> canvas) { sliced = canvas ? *canvas : nullptr; }));
    // The call only starts the work. The canvas arrives through the callback once settle() has let
    // the frames run.
    EXPECT_FALSE(sliced) << "it drew before the next frame";
    run.settle();
    ASSERT_TRUE(sliced);
    std::vector<std::shared_ptr<document::LayerModel>> stacked;
    for (const auto& layer : sliced->layers()) stacked.push_back(layer->model());
    EXPECT_EQ(stacked, layers);
    const auto picture = sliced->takeSnapshot();
    ASSERT_TRUE(picture);
    // The comparison is exact, with no tolerance, because drawing in slices may not change a
    // single pixel.
    EXPECT_EQ(picture->pixels(), atOnce->pixels());
    // The views were lent to the save canvas, so they go back to the working canvas before the
    // next request.
    viewport().restore();

    // Cancelled before its first slice: no view is drawn for the canvas to save, and they all go back.
    const auto working = viewport().currentCanvas();
    viewport().createSaveCanvas(
        crop.imageWidth, crop.imageHeight,
        waiting.pending([&](const Result<std::shared_ptr<SaveCanvas>>&) { ADD_FAILURE() << "not cancelled"; }));
    EXPECT_TRUE(working->layers().empty()) << "the working canvas shows them while they are saved";
    // The callback must stay silent from here on, and it reports a failure if it is called at all.
    waiting.cancel();
    run.settle();
    for (const auto& layer : viewport().layersManager().all()) EXPECT_EQ(layer->canvas(), working);
    viewport().restore();
    // restore() is needed after a cancel too, as the working canvas has to list its three views
    // again.
    EXPECT_EQ(working->layers().size(), 3u);
}

TEST_F(ViewportTest, ATapOnTheBackgroundDeselectsOrIsReported) {
    open();
    driver.tap(emptySpot());
    EXPECT_THAT(heard, ElementsAre("ViewportEvent.BackgroundTap"));

    const auto stamp = addStamp();
    EXPECT_EQ(viewport().currentLayer(), stamp);
    EXPECT_TRUE(viewport().outline().visible());
    // Adding a selected stamp may itself be heard, so the list is emptied to leave only what the
    // tap causes.
    heard.clear();
    driver.tap(emptySpot());
    // With a layer selected the tap is used up by the deselection, and no background tap is
    // reported beside it.
    EXPECT_THAT(heard, ElementsAre("ViewportEvent.DESELECT"));
    EXPECT_EQ(viewport().currentLayer(), nullptr);
    EXPECT_FALSE(viewport().outline().visible());

    heard.clear();
    driver.tap(centreOf(*stamp));
    EXPECT_THAT(heard, ElementsAre("ViewportEvent.SelectLayer"));
    EXPECT_EQ(viewport().currentLayer(), stamp);
}

TEST_F(ViewportTest, WhileOnlyTheMaskReactsTheBackgroundOnlyDeselectsIfAllowedTo) {
    open();
    const auto stamp = addStamp();
    viewport().deselect();
    // The false forbids the background to deselect. Neither the tap nor the press of 700 ms may
    // then be heard, though both would be in the normal state.
    viewport().enableOnlyMask({}, false);
    EXPECT_EQ(stamp->alpha(), 0.5);
    heard.clear();
    driver.tap(emptySpot());
    driver.hold(emptySpot(), 700ms);
    EXPECT_THAT(heard, ElementsAre());

    viewport().enableOnlyMask({});
    viewport().selectLayer(stamp);
    heard.clear();
    driver.tap(emptySpot());
    driver.hold(emptySpot(), 700ms);
    // By default the tap may deselect. The held press after it adds nothing, so a long tap stays
    // silent in this state even when nothing is selected.
    EXPECT_THAT(heard, ElementsAre("ViewportEvent.DESELECT"));
    viewport().enableAll();
    EXPECT_EQ(stamp->alpha(), 1);
}

TEST_F(ViewportTest, AHeldPressIsALongTapUnlessTheFingerMoved) {
    open();
    driver.hold(emptySpot(), 700ms);
    EXPECT_THAT(heard, ElementsAre("ViewportEvent.LongTap"));

    heard.clear();
    driver.press(emptySpot());
    // A move of 15 dp is enough to rule out the long tap, although the finger then rests for the
    // same 700 ms, yet it is small enough for the release to count as a tap.
    driver.move(emptySpot() + Point{dp(15), 0});
    driver.wait(700ms);
    driver.release();
    EXPECT_THAT(heard, ElementsAre("ViewportEvent.BackgroundTap"));
}

TEST_F(ViewportTest, ADragAnywhereMovesTheSelectedStampAndKeepsItSelected) {
    open();
    const auto stamp = addStamp();
    const auto& model = *stamp->stampModel();
    const Point before = model.placement.position();
    heard.clear();
    driver.drag(emptySpot(), emptySpot() + Point{100, -50});
    const double zoom = viewport().currentCanvas()->zoom();
    // The finger's way is in stage pixels and the model's in document units. At a zoom of 0.7, 100
    // pixels are about 143 units, and the tolerance is one stage pixel.
    EXPECT_NEAR(model.placement.x() - before.x, 100 / zoom, 1 / zoom);
    EXPECT_NEAR(model.placement.y() - before.y, -50 / zoom, 1 / zoom);
    EXPECT_EQ(viewport().currentLayer(), stamp);
    // The finger goes down and up over the background, but a drag must not end as a tap there,
    // which would deselect the stamp.
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(viewport().outline().visible());
}

TEST_F(ViewportTest, ASelectedStampShowsItsOutlineAndFourHandles) {
    open();
    const auto stamp = addStamp(300, 200);
    const Rect box = stamp->bitmapContainer()->boundsIn(stage());
    const Rect outline = viewport().outline().boundsIn(stage());
    const double margin = dp(Viewport::OUTLINE_MARGIN);
    EXPECT_NEAR(outline.x, box.x - margin, 1.5);
    // The outline stands off by the margin on both sides, hence twice the margin in the width.
    EXPECT_NEAR(outline.width, box.width + 2 * margin, 1.5);
    ASSERT_TRUE(stamp->transformDecorator());
    EXPECT_EQ(viewport().currentCanvas()->overlayContainer()->numChildren(), 4);
    test::CanvasRun::shot(driver.picture(), "selected-stamp.png");

    viewport().deselect();
    // The handles belong to the selection and have to leave the overlay with it.
    EXPECT_EQ(viewport().currentCanvas()->overlayContainer()->numChildren(), 0);
}

TEST_F(ViewportTest, ACornerDragStretchesTheStampAndKeepsTheOppositeCornerInPlace) {
    open();
    const auto stamp = addStamp(300, 200);
    const auto& placement = stamp->stampModel()->placement;
    // The stamp's own origin is its upper left corner, opposite the handle that is dragged below.
    const Point fixed = stamp->bitmapContainer()->localToGlobal({0, 0});
    const Rect before = stamp->bitmapContainer()->boundsIn(stage());
    const auto& handles = viewport().currentCanvas()->overlayContainer()->displayChildren();
    ASSERT_EQ(handles.size(), 4u);
    // The last of the four handles is the lower right one, as the next two expectations confirm.
    // Another order of the handles would break this test and the one on heavy pictures.
    const Point corner = handles[3]->localToGlobal({0, 0});
    EXPECT_NEAR(corner.x, before.right(), 1);
    EXPECT_NEAR(corner.y, before.bottom(), 1);
    const double scaleX = placement.scaleX;
    // The finger lands 4 pixels off the corner, on the handle, and travels 60 by 40. The edges
    // must move by that way and not jump to the finger, so the right edge gains 60, not 64.
    driver.drag(corner + Point{4, 4}, corner + Point{64, 44});
    const Point after = stamp->bitmapContainer()->localToGlobal({0, 0});
    EXPECT_NEAR(after.x, fixed.x, 1);
    EXPECT_NEAR(after.y, fixed.y, 1);
    EXPECT_GT(placement.scaleX, scaleX);
    const Rect stretched = stamp->bitmapContainer()->boundsIn(stage());
    EXPECT_NEAR(stretched.right(), before.right() + 60, 2);
    EXPECT_NEAR(stretched.bottom(), before.bottom() + 40, 2);
}

TEST_F(ViewportTest, AHeavyPictureIsDrawnWithLessDetailAndShowsAndTakesTouchesAsBefore) {
    // Its views would draw eight times what a picture may hold at this zoom: a quarter of the detail, both ways.
    double handleSide = 0;
    // The first pass counts no pixels and gives the reference for the second, in which the detail
    // is cut.
    for (const double counted : {0.0, 8 * document::PackageBounds::MAX_PIXELS}) {
        open();
        const Canvas& canvas = *viewport().currentCanvas();
        const double screenZoom = canvas.viewportWidth() / canvas.canvasWidth();
        // The count is given in pixels at a zoom of 1, so it is divided by the square of the
        // screen zoom to come to eight times the maximum on the screen.
        viewport().countPicture(counted / (screenZoom * screenZoom));
        // The views may use half of the maximum. The factor applies to each side and the pixels go
        // with its square, so it is the root of 0.5 / 8, which is 0.25.
        const double detail = counted > 0 ? std::sqrt(0.5 / 8) : 1;
        EXPECT_NEAR(canvas.detail(), detail, 1e-9);
        EXPECT_NEAR(canvas.zoom(), screenZoom * detail, 1e-9);

        const auto stamp = addStamp(300, 200);
        const auto& placement = stamp->stampModel()->placement;
        // Where it shows, and how large, is the zoom's; what it draws is the detail's.
        const Rect shown = stamp->bitmapContainer()->boundsIn(stage());
        const Point origin = canvas.localToGlobal({0, 0});
        EXPECT_NEAR(shown.x, origin.x + placement.x() * screenZoom, 1) << counted;
        // One drawn pixel covers 1 / detail stage pixels, so at a detail of 0.25 the edge may be
        // off by 4.
        EXPECT_NEAR(shown.width, 300 * placement.scaleX * screenZoom, 1 / detail) << counted;
        const auto& drawn = dynamic_cast<const Bitmap&>(*stamp->bitmapContainer()->displayChildren().front());
        // The bitmap itself shrinks with the detail: a stamp shown 200 pixels wide is drawn 50
        // wide and stretched on the stage.
        EXPECT_NEAR(drawn.bitmapData().width(), shown.width * detail, 2) << counted;

        // A drag moves it as far as the finger, and a corner handle lies on its corner and stretches it.
        const Point before = placement.position();
        driver.drag(emptySpot(), emptySpot() + Point{100, -50});
        EXPECT_NEAR(placement.x() - before.x, 100 / screenZoom, 1 / screenZoom) << counted;
        EXPECT_NEAR(placement.y() - before.y, -50 / screenZoom, 1 / screenZoom) << counted;
        const Rect box = stamp->bitmapContainer()->boundsIn(stage());
        const auto& handles = canvas.overlayContainer()->displayChildren();
        ASSERT_EQ(handles.size(), 4u);
        const Point corner = handles[3]->localToGlobal({0, 0});
        EXPECT_NEAR(corner.x, box.right(), 1) << counted;
        EXPECT_NEAR(corner.y, box.bottom(), 1) << counted;
        // Remembered from the pass with full detail, so that the second pass can show that the
        // handles do not shrink or grow with it.
        if (counted == 0) handleSide = handles[3]->boundsIn(stage()).width;
        EXPECT_EQ(handles[3]->boundsIn(stage()).width, handleSide) << "handles keep their size";
        driver.drag(corner + Point{4, 4}, corner + Point{64, 44});
        const Rect stretched = stamp->bitmapContainer()->boundsIn(stage());
        // To a whole pixel of what the view draws.
        EXPECT_NEAR(stretched.x, box.x, 1 + 1 / detail) << counted;
        EXPECT_NEAR(stretched.right(), box.right() + 60, 1 + 1 / detail) << counted;
        EXPECT_NEAR(stretched.bottom(), box.bottom() + 40, 1 + 1 / detail) << counted;
    }
}

TEST_F(ViewportTest, ATurnDrawsAHeavyPictureWithTheDetailOfItsNewZoom) {
    open(600, 1000);
    const Canvas& canvas = *viewport().currentCanvas();
    // Read afresh at each call, because the turn below changes the canvas's size on the stage.
    const auto screenZoom = [&] { return canvas.viewportWidth() / canvas.canvasWidth(); };
    const double most = document::PackageBounds::MAX_PIXELS / 2;
    // Four times what the views may use at the present zoom, so the detail starts at the root of
    // 1/4, which is 0.5.
    const double pixels = 4 * most / (screenZoom() * screenZoom());
    viewport().countPicture(pixels);
    EXPECT_NEAR(canvas.detail(), 0.5, 1e-9);

    const double before = screenZoom();
    run.turnTo(Orientation::Landscape);
    viewport().orientationChange();
    ASSERT_GT(std::abs(screenZoom() - before), 0.01) << "the turn changes the zoom";
    // The count stays while the zoom changes, so the detail must be worked out again. If the zoom
    // fell to half, the same picture would need a quarter of the pixels and the detail would be
    // back at 1, its upper limit.
    EXPECT_NEAR(canvas.detail(), std::min(1.0, std::sqrt(most / (pixels * screenZoom() * screenZoom()))), 1e-9);
    EXPECT_NEAR(canvas.zoom(), screenZoom() * canvas.detail(), 1e-9);
}

TEST_F(ViewportTest, APinchScalesAndTurnsTheStampAboutTheFingers) {
    open();
    const auto stamp = addStamp(200, 200);
    const auto& placement = stamp->stampModel()->placement;
    const double scaleBefore = placement.scaleX;
    const Point centre = centreOf(*stamp);
    // The fingers spread to 1.5 times their distance and turn by 30 degrees about the stamp's
    // middle.
    driver.pinch(centre, 1.5, 30);
    EXPECT_NEAR(placement.scaleX / scaleBefore, 1.5, 0.05);
    EXPECT_NEAR(placement.rotation, 30, 1);
    // Turned and scaled about the fingers, the middle stays under them.
    const Point after = centreOf(*stamp);
    EXPECT_NEAR(after.x, centre.x, 3);
    EXPECT_NEAR(after.y, centre.y, 3);
    // The scale of the gesture ends up in the model's placement. Left on the container as well, it
    // would be applied twice.
    EXPECT_DOUBLE_EQ(stamp->bitmapContainer()->scaleX(), 1);
}

TEST_F(ViewportTest, AfterPanAndZoomTheCanvasTakesTouchesAgainWhateverTheModeDid) {
    open();
    const auto stamp = addStamp();
    viewport().panZoomToggle();
    EXPECT_EQ(viewport().viewportMode(), Viewport::VIEWPORT_MODE_PAN_ZOOM);
    EXPECT_THAT(heard, testing::Contains("ViewportEvent.DESELECT"));
    // Zooming onto a layer and back while panning is on must not upset the mode: the toggle after
    // it still has to end in edit mode with the canvas open to touches.
    viewport().zoomToLayer(stamp->model());
    viewport().normalMode();
    viewport().panZoomToggle();
    EXPECT_EQ(viewport().viewportMode(), Viewport::VIEWPORT_MODE_EDIT);
    EXPECT_TRUE(viewport().currentCanvas()->touchChildren());
    viewport().deselect();
    heard.clear();
    driver.tap(centreOf(*stamp));
    EXPECT_THAT(heard, ElementsAre("ViewportEvent.SelectLayer"));
    heard.clear();
    driver.tap(emptySpot());
    EXPECT_THAT(heard, ElementsAre("ViewportEvent.DESELECT"));
}

TEST_F(ViewportTest, AZoomedLayerIsEditedWhileTheOthersShowTheirFrozenPictures) {
    open();
    const auto below = addStamp(300, 300, false);
    const auto edited = addStamp(100, 100);
    // Kept for comparison: the lower stamp is not being edited, so its buffer has to stay equal
    // both during the zoom and after it.
    const BitmapData pictureBefore = below->layerBuffer();
    viewport().zoomToLayer(edited->model());
    EXPECT_EQ(viewport().mode(), Viewport::ZOOM_TO_MODE);
    // The photo of 1000 pixels is shown below a zoom of 1 on a stage 720 wide, so a value above 1
    // can only come from zooming in.
    EXPECT_GT(viewport().currentCanvas()->zoom(), 1.0);
    EXPECT_EQ(below->layerBuffer(), pictureBefore);
    viewport().normalMode();
    EXPECT_EQ(viewport().mode(), Viewport::NORMAL_MODE);
    EXPECT_EQ(below->layerBuffer(), pictureBefore);
    EXPECT_EQ(viewport().currentLayer(), edited);
}

TEST_F(ViewportTest, ACutoutIsZoomedOntoSoThatItTakes95PercentOfTheWindow) {
    open();
    const auto model =
        std::make_shared<document::CutoutLayerModel>(std::make_shared<catalog::CutoutModel>(catalog::Cutout{}));
    model->setPicture(*BitmapData::opaque(100, 100, 0x808080));
    // Without this the cutout could be moved to the middle when it is added, and the position set
    // next would be lost.
    model->centerOnAdd = false;
    model->placement.setPosition({200, 300});
    run.document()->addLayer(model);
    viewport().addCutout(model, true);
    const auto view = viewport().layersManager().findByModel(model);
    const Canvas& working = *viewport().currentCanvas();
    const double zoom = working.zoom();
    // Measured on the working canvas before it is replaced. The bounds carry its zoom, so they are
    // divided by it below to get document units.
    const Rect bounds = view->boundsIn(*working.container());

    viewport().zoomToCutout(model);
    EXPECT_EQ(viewport().mode(), Viewport::CUTOUT_EDIT_MODE);
    const Canvas& zoomed = *viewport().currentCanvas();
    EXPECT_NEAR(zoomed.canvasWidth(), bounds.width / zoom / 0.95, 1e-6);
    // The cutout sits in the middle of the window. One that is 95 units wide at x = 200 gets a
    // canvas 100 wide, with 2.5 to spare on each side, and the offset is 197.5.
    EXPECT_NEAR(zoomed.offset().x, bounds.x / zoom - (zoomed.canvasWidth() - bounds.width / zoom) / 2, 1e-6);
    EXPECT_NEAR(zoomed.offset().y, bounds.y / zoom - (zoomed.canvasHeight() - bounds.height / zoom) / 2, 1e-6);
    EXPECT_EQ(std::static_pointer_cast<CutoutLayer>(view)->mode(), CutoutLayer::EDIT_MODE);

    viewport().normalMode();
    EXPECT_EQ(std::static_pointer_cast<CutoutLayer>(view)->mode(), CutoutLayer::NORMAL_MODE);
    EXPECT_EQ(viewport().currentCanvas()->zoom(), zoom);
    EXPECT_THAT(heard, testing::Contains("ViewportEvent.SelectLayer"));
}

TEST_F(ViewportTest, AZoomedTextLeavesTheStylePanelsBandFree) {
    open();
    const auto text = std::make_shared<document::TextLayerModel>("Zoom onto me");
    run.document()->addLayer(text);
    viewport().addText(text);
    viewport().zoomToLayer(text);
    const Rect rect = viewport().viewportRect();
    const Canvas& zoomed = *viewport().currentCanvas();
    const double band = dp(300);
    // The zoomed canvas takes the shape of the space that is left. At one pixel per dp, 700 by
    // 1164 less the band of 300 leaves 700 by 864, a ratio of about 0.81.
    EXPECT_NEAR(zoomed.canvasWidth() / zoomed.canvasHeight(), rect.width / (rect.height - band), 1e-6);
    EXPECT_NEAR(zoomed.viewportHeight(), rect.height - band, 1);
    // The canvas stays at the top of the rectangle, so the free band lies below it.
    EXPECT_EQ(zoomed.y(), rect.y);
    viewport().normalMode();
    EXPECT_EQ(viewport().currentLayer(), viewport().layersManager().findByModel(text));
}

TEST_F(ViewportTest, ANewCutoutIsDrawnOnACanvasOfItsOwnAndCancellingLeavesNothingSelected) {
    open();
    const auto stamp = addStamp();
    viewport().newCutoutMode(*BitmapData::opaque(800, 600, 0x30A050));
    EXPECT_EQ(viewport().mode(), Viewport::NEW_CUTOUT_MODE);
    const auto cutout = std::dynamic_pointer_cast<CutoutLayer>(viewport().currentLayer());
    ASSERT_TRUE(cutout);
    EXPECT_EQ(cutout->mode(), CutoutLayer::EDIT_MODE);
    EXPECT_EQ(viewport().currentCanvas()->canvasWidth(), 800);
    // The canvas for the new cutout has the photo's width and holds the cutout alone. The stamp
    // stays behind on the working canvas.
    EXPECT_EQ(viewport().currentCanvas()->layers().size(), 1u);
    viewport().deleteCutoutLayer();
    // The test still holds a pointer to the view, so it can ask whether the view was destroyed and
    // not merely released.
    EXPECT_TRUE(cutout->destroyed());
    viewport().normalMode();
    EXPECT_EQ(viewport().currentLayer(), nullptr);
    // The one layer is the stamp, back on the working canvas but no longer selected.
    EXPECT_EQ(viewport().currentCanvas()->layers().size(), 1u);
    EXPECT_FALSE(stamp->isSelected());
}

TEST_F(ViewportTest, AfterANewCutoutIsTakenThePreviouslySelectedStampNoLongerFollowsTheFingers) {
    open();
    const auto stamp = addStamp();
    ASSERT_TRUE(stamp->isSelected());
    viewport().newCutoutMode(*BitmapData::opaque(800, 600, 0x30A050));
    // The cutout is taken as drawn, not cancelled.
    viewport().normalMode();
    EXPECT_EQ(viewport().currentLayer(), nullptr);
    EXPECT_FALSE(stamp->isSelected());
    const Point before = stamp->bitmapContainer()->position();
    // A drag from anywhere moves a selected stamp, so a stamp that stays put shows that no
    // selection was left over from before the cutout.
    driver.drag(emptySpot(), emptySpot() + Point{0, -100});
    EXPECT_EQ(stamp->bitmapContainer()->position(), before);
    heard.clear();
    // The stamp has only lost its selection and must still answer a tap.
    driver.tap(centreOf(*stamp));
    EXPECT_THAT(heard, ElementsAre("ViewportEvent.SelectLayer"));
}

}  // namespace
}  // namespace varnelt::canvas
