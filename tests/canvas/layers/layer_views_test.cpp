/*
 * Puts stamps, cutouts, masks, texts, frames and callouts on a real canvas over a plain photo and
 * checks what they draw, on screen and in saved pictures. A test typically fills a layer model,
 * adds it to the document, has the viewport build its view and then looks that view up by the
 * model. The model is the source of truth: after a direct change to it, invalidate() makes the
 * view draw again. Expected positions are in canvas units times the zoom, since the views work in
 * screen pixels. Some tests also write screenshots for a person to look at.
 */
#include <gmock/gmock.h>

#include <fstream>

#include "canvas/canvas/canvas.h"
#include "canvas/decorators/dashed_rectangle.h"
#include "canvas/layers/callout_layer.h"
#include "canvas/layers/cutout_layer.h"
#include "canvas/layers/frame_layer.h"
#include "canvas/layers/layers_manager.h"
#include "canvas/layers/mask_layer.h"
#include "canvas/layers/stamp_layer.h"
#include "canvas/layers/text_layer.h"
#include "canvas/text/constrained_text_block.h"
#include "canvas/text/drop_shadow.h"
#include "canvas/text/text_block.h"
#include "canvas/viewport/viewport.h"
#include "catalog/items/item_models.h"
#include "catalog/lists/list_proxies.h"
#include "document/layers/callout_layer_model.h"
#include "document/layers/crop_layer_model.h"
#include "document/layers/frame_layer_model.h"
#include "document/layers/mask_layer_model.h"
#include "document/layers/stamp_layer_model.h"
#include "document/layers/text_layer_model.h"
#include "document/style/apply_preset.h"
#include "document/template_proxy.h"
#include "platform/core/account.h"
#include "platform/core/arithmetic.h"
#include "platform/movie/movie.h"
#include "support/canvas/canvas_run.h"
#include "support/driver.h"

namespace varnelt::canvas {
namespace {

using namespace document;

// Stamps made here share the id 7, so a test tells them apart by their model object and not by id.
std::shared_ptr<StampLayerModel> makeStamp(const BitmapData& picture) {
    const auto model =
        std::make_shared<StampLayerModel>(std::make_shared<catalog::StampModel>(catalog::Stamp{.id = 7}));
    model->setPicture(picture);
    return model;
}

std::shared_ptr<CutoutLayerModel> makeCutout(const BitmapData& picture) {
    const auto model = std::make_shared<CutoutLayerModel>(std::make_shared<catalog::CutoutModel>(catalog::Cutout{}));
    model->setPicture(picture);
    return model;
}

/// Peak memory of this process, in megabytes.
double peakMegabytes() {
    // The kernel reports this in kB, so "VmHWM: 204800 kB" gives 200. std::stod skips the blanks
    // before the number and stops at the unit. The mark covers the whole life of the process and
    // never falls, so tests that ran earlier in the same process count too. Where there is no such
    // line the result is 0.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:")) return std::stod(line.substr(6)) / 1024;
    }
    return 0;
}

class LayerViewsTest : public testing::Test {
protected:
    // A failed assertion here also keeps the test body from running, so the tests can rely on an
    // open photo of 1000 by 1000.
    void SetUp() override { ASSERT_TRUE(run.openPhoto(*BitmapData::opaque(1000, 1000, 0x5A7A9A))); }
    Viewport& viewport() { return run.viewport(); }
    template <class View, class Model>
    std::shared_ptr<View> viewOf(const std::shared_ptr<Model>& model) {
        // A layer of another class than View comes back as null, just like a null from the lookup.
        return std::dynamic_pointer_cast<View>(viewport().layersManager().findByModel(model));
    }
    std::shared_ptr<StampLayer> addStamp(const std::shared_ptr<StampLayerModel>& model) {
        // The document gets the model first, then the viewport builds the view that the lookup
        // below finds.
        run.document()->addLayer(model);
        viewport().addStamp(model, false);
        return viewOf<StampLayer>(model);
    }

    test::CanvasRun run;
    test::Driver driver{run};
};

TEST_F(LayerViewsTest, AStampPinchedToNothingOrStretchedFarPastTheCanvasStillRendersInItsPlace) {
    const auto tiny = addStamp(makeStamp(*BitmapData::opaque(200, 200, 0xFF0000)));
    const auto huge = addStamp(makeStamp(*BitmapData::opaque(400, 300, 0x00FF00)));
    // 200 pixels times 1e-6 is far below one pixel; the raster must still be 1 by 1, as an empty
    // one could not be drawn.
    tiny->stampModel()->placement.scaleX = tiny->stampModel()->placement.scaleY = 1e-6;
    auto& stretched = huge->stampModel()->placement;
    // Uncapped, this raster would be 80000 by 45000 before any zoom, about 14 GB at four bytes a
    // pixel. The negative scale also mirrors it vertically, and the position is chosen so that it
    // still covers the whole photo.
    stretched.scaleX = 200;
    stretched.scaleY = -150;
    stretched.setPosition({-20000, -15000});
    stretched.rotation = 20;
    for (const auto& view : {tiny, huge}) view->invalidate();
    EXPECT_EQ(tiny->layerBuffer().size(), (Size{1, 1}));

    // The save draws at this output size, about twice the photo's, so the caps are put to the test
    // again at a larger scale.
    run.document()->cropLayerModel()->imageWidth = 2048;
    run.document()->cropLayerModel()->imageHeight = 2048;
    const auto picture = run.savePicture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), (Size{2048, 2048}));
    for (const auto& view : {tiny, huge}) {
        EXPECT_GE(view->layerBuffer().width(), 1);
        EXPECT_LE(view->layerBuffer().width(), Raster::MAX_SIDE);
        // The product is taken as a double so that it cannot overflow before it is compared.
        EXPECT_LE(double(view->layerBuffer().width()) * view->layerBuffer().height(), Raster::MAX_PIXELS);
    }
    // The stretched stamp covers the whole picture, in its own colour, where it would be without the cap.
    EXPECT_EQ(picture->pixel(1024, 1024) & 0xFFFFFF, 0x00FF00u);
    const double peak = peakMegabytes();
    std::printf("peak memory after the save: %.0f MB\n", peak);
#ifndef __SANITIZE_ADDRESS__
    // The address sanitizer's shadow memory and quarantine would count too.
    EXPECT_LT(peak, 300);
#endif
}

TEST_F(LayerViewsTest, CentringATurnedStampCentresItsTurnedBox) {
    const auto stamp = addStamp(makeStamp(*BitmapData::opaque(300, 100, 0xFF0000)));
    stamp->stampModel()->placement.rotation = 40;
    // The view has to take up the rotation before center() measures it. Turned by 40 degrees, a
    // 300 by 100 picture has a box of about 294 by 269, whose middle is what must land on the
    // canvas's middle, not the placement's position.
    stamp->invalidate();
    stamp->center();
    const Rect box = stamp->bitmapContainer()->boundsInParent();
    const Canvas& canvas = *viewport().currentCanvas();
    EXPECT_NEAR(box.center().x, canvas.canvasWidth() * canvas.zoom() / 2, 0.5);
    EXPECT_NEAR(box.center().y, canvas.canvasHeight() * canvas.zoom() / 2, 0.5);
}

TEST_F(LayerViewsTest, AStampIsTintedAndItsShadowFollowsAMirror) {
    const auto model = makeStamp(*BitmapData::opaque(100, 100, 0xFF0000));
    model->fillColor = 0x0000FF;
    model->shadow.fill = Fill::plain(0x000000, 0.6);
    const auto stamp = addStamp(model);
    // Reads the buffer anew on each call, since a redraw may replace it, and masks the alpha off
    // so that only the colour is compared.
    const auto colourAt = [&] {
        const BitmapData& pixels = stamp->layerBuffer();
        return pixels.pixel(pixels.width() / 2, pixels.height() / 2) & 0xFFFFFF;
    };
    EXPECT_EQ(colourAt(), 0x0000FFu);
    ASSERT_TRUE(stamp->shadow()->visible());
    const double zoom = stamp->zoom();
    const Point centre = stamp->bitmapContainer()->boundsInParent().center();
    // The shadow is placed from the centre of the artwork, and its offset grows with the zoom and
    // with the stamp's own scale.
    EXPECT_NEAR(stamp->shadow()->x() - centre.x, model->shadow.position().x * zoom * model->placement.scaleX, 0.01);
    model->flipX();
    stamp->invalidate();
    const Point mirrored = stamp->bitmapContainer()->boundsInParent().center();
    // A mirror turns the sign of the horizontal offset and keeps its length. Taking std::abs of
    // the scale and writing the minus sign out keeps this check from leaning on the sign flipX()
    // leaves in the model.
    EXPECT_NEAR(stamp->shadow()->x() - mirrored.x,
                -model->shadow.position().x * zoom * std::abs(model->placement.scaleX), 0.01);
    // Without a tint the original red must return, so tinting may not have painted over the source
    // picture.
    model->fillColor.reset();
    stamp->invalidate();
    EXPECT_EQ(colourAt(), 0xFF0000u);
}

TEST_F(LayerViewsTest, LayersThatShowOneArtworkAlikeShareOneRasterChargedOnceAndFreedWithTheLast) {
    const std::string art =
        "<svg xmlns='http://www.w3.org/2000/svg' width='800' height='400'><rect width='800' height='400' "
        "fill='#f00'/><circle cx='400' cy='200' r='150' fill='#00f'/></svg>";
    // The limits, 4 GiB of memory among them, are far above what the stamps need, so the account
    // only measures here. The shifts start from a 64-bit one because an int could not hold the
    // results.
    const auto account = Account::make({.memory = std::int64_t(1) << 32, .work = std::int64_t(1) << 50});
    const Charging charging(account);
    const auto stampOf = [&](double scale) {
        const auto model =
            std::make_shared<StampLayerModel>(std::make_shared<catalog::StampModel>(catalog::Stamp{.id = 7}));
        const auto movie = *loadMovie(asBytes(art));
        model->setInstance(movie, movie->declaredSize());
        // Adding the layer must not choose a placement of its own, or the scale set below would
        // not be the one drawn.
        model->centerOnAdd = false;
        model->placement.scaleX = model->placement.scaleY = scale;
        return addStamp(model);
    };
    const auto rasterBytes = [](const Layer& layer) {
        return std::int64_t(layer.layerBuffer().width()) * layer.layerBuffer().height() * 4;
    };
    // Other rasters may already be shared, so the counts below are relative to this one.
    const std::size_t shared = sharedRasters().count;

    const auto first = stampOf(1);
    const std::int64_t held = account->memoryHeld();
    const auto second = stampOf(1);
    EXPECT_EQ(second->layerBuffer(), first->layerBuffer());
    EXPECT_EQ(sharedRasters().count, shared + 1);
    // The second layer's thumbnail is charged, its raster is not.
    EXPECT_LT(account->memoryHeld() - held, rasterBytes(*first) / 2);

    // Another size, a tint or a mirror is a raster of its own; the shared one keeps its colours.
    const auto larger = stampOf(1.5);
    // This stamp starts out on the shared raster and leaves it only when the tint is drawn.
    // Painting the tint into the raster in place would turn the first two stamps green as well.
    const auto tinted = stampOf(1);
    tinted->stampModel()->fillColor = 0x00FF00;
    tinted->invalidate();
    const auto mirrored = stampOf(1);
    mirrored->stampModel()->flipX();
    mirrored->invalidate();
    for (const auto& other : {larger, tinted, mirrored}) EXPECT_FALSE(other->layerBuffer() == first->layerBuffer());
    // One raster for the first two stamps and one each for the larger, the tinted and the
    // mirrored.
    EXPECT_EQ(sharedRasters().count, shared + 4);
    const BitmapData pixels = first->layerBuffer();
    // Pixel 2, 2 lies in the red corner, well away from the blue circle around the middle.
    EXPECT_EQ(pixels.pixel(2, 2) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(tinted->layerBuffer().pixel(2, 2) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(second->layerBuffer().pixel(2, 2) & 0xFFFFFF, 0xFF0000u);

    // The save draws every layer at the output size, and shows the screen's rasters again afterwards.
    ASSERT_TRUE(run.savePicture());
    EXPECT_EQ(first->layerBuffer(), second->layerBuffer());
    EXPECT_EQ(sharedRasters().count, shared + 4);

    // This handle does not keep the raster alive; it turns false once the raster is freed. That
    // makes it a probe: still true after the first of the two layers goes, false after the second.
    // The test's own pointers to the views remain, so deleteLayer() itself must release the
    // raster.
    const BitmapData afterSave = first->layerBuffer();
    viewport().deleteLayer(first);
    EXPECT_TRUE(afterSave);
    EXPECT_EQ(second->layerBuffer(), afterSave);
    viewport().deleteLayer(second);
    EXPECT_FALSE(afterSave);
    EXPECT_EQ(sharedRasters().count, shared + 3);
    for (const auto& other : {larger, tinted, mirrored}) viewport().deleteLayer(other);
    EXPECT_EQ(sharedRasters().count, shared);
}

TEST_F(LayerViewsTest, AnEditedCutoutKeepsItsPlaceAndHandsOverUntintedPixels) {
    BitmapData picture = *BitmapData::transparent(200, 100);
    picture.fillRect({40, 20, 120, 60}, 0xFF20A040);
    const auto model = makeCutout(picture);
    model->centerOnAdd = false;
    model->fillColor = 0xFF0000;
    auto& placement = model->placement;
    placement.scaleX = placement.scaleY = 2;
    placement.rotation = 90;
    placement.setPosition({500, 100});
    run.document()->addLayer(model);
    viewport().addCutout(model, false);
    const auto view = viewOf<CutoutLayer>(model);
    // The container's own coordinates already include scale and zoom, because the raster is drawn
    // at that size; only the rotation and position are left to localToGlobal. This is taken before
    // editing, as the edit changes the placement.
    const Point opaqueCorner = view->bitmapContainer()->localToGlobal(Point{40, 20} * (2 * view->zoom()));

    view->editMode();
    const auto trimmed = view->makeBitmap();
    ASSERT_TRUE(trimmed);
    // The result is in the source picture's pixels, without the scale of 2, and cut down to the
    // opaque 120 by 60.
    EXPECT_EQ(trimmed->size(), (Size{120, 60}));
    EXPECT_EQ(trimmed->pixel(10, 10), 0xFF20A040u);
    view->normalMode();
    // The trimmed picture's top left lands where the opaque part began.
    const Point moved = view->bitmapContainer()->parent()->localToGlobal(placement.position() * view->zoom());
    EXPECT_NEAR(moved.x, opaqueCorner.x, 0.5);
    EXPECT_NEAR(moved.y, opaqueCorner.y, 0.5);
}

TEST_F(LayerViewsTest, ACutoutRubbedAwayEntirelyReportsThatItIsEmpty) {
    const auto model = makeCutout(*BitmapData::opaque(50, 50, 0x808080));
    run.document()->addLayer(model);
    viewport().addCutout(model, false);
    const auto view = viewOf<CutoutLayer>(model);
    view->editMode();
    model->drawingModel.setSizePercent(1);
    model->drawingModel.setFeatherPercent(0);
    // The view is already in edit mode, so it has to be told that the brush changed in the model.
    view->handleNotification("CanvasNotificationCutoutBrushUpdate");
    view->handleNotification("CanvasNotificationCutoutFeatherUpdate");
    // One more than the sample spacing, so that successive moves along a row lie further apart
    // than that spacing. The rows use the same step, and each row runs on until it has passed the
    // right edge.
    const double step = dp(CutoutLayer::SAMPLE_SPACING) + 1;
    for (double y = 0; y <= view->layerBuffer().height(); y += step) {
        view->strokeStart({0, y});
        for (double x = 0; x <= view->layerBuffer().width() + step; x += step) view->strokeMove({x, y});
        view->strokeEnd();
    }
    EXPECT_FALSE(view->makeBitmap());
}

TEST_F(LayerViewsTest, AFlippedMaskPhotoShowsMirroredInPlaceThroughAGesture) {
    const auto mask = std::make_shared<MaskLayerModel>();
    mask->mask = *BitmapData::opaque(400, 400, 0);
    mask->placement.setPosition({100, 100});
    BitmapData photo = *BitmapData::opaque(400, 400, 0x0000FF);
    // The left half is red and the right half blue, so one pixel near the left edge tells which
    // way round the photo is shown.
    photo.fillRect({0, 0, 200, 400}, 0xFFFF0000);
    mask->setPhoto(photo);
    run.document()->addLayer(mask);
    viewport().addMask(mask);
    const auto view = viewOf<MaskLayer>(mask);
    const auto shown = [&] { return view->layerBuffer().pixel(5, 5) & 0xFFFFFF; };
    EXPECT_EQ(shown(), 0xFF0000u);
    mask->flipX();
    view->invalidate();
    EXPECT_EQ(shown(), 0x0000FFu);
    EXPECT_LT(mask->placement.scaleX, 0);

    viewport().enableOnlyMask({mask}, false);
    const Point middle = view->photoFrame()->boundsIn(stage()).center();
    // A gesture that wrote back only the size of the scale and lost its sign would turn the photo
    // round again. Even a drag of 3 pixels is enough to show that.
    driver.drag(middle, middle + Point{3, 0});
    EXPECT_LT(mask->placement.scaleX, 0);
    EXPECT_EQ(shown(), 0x0000FFu);
}

TEST_F(LayerViewsTest, EveryMaskIsOpaqueAgainAfterPositioning) {
    std::vector<std::shared_ptr<MaskLayerModel>> masks;
    for (int i = 0; i < 2; ++i) {
        masks.push_back(std::make_shared<MaskLayerModel>());
        masks.back()->mask = *BitmapData::opaque(100, 100, 0);
        run.document()->addLayer(masks.back());
        viewport().addMask(masks.back());
    }
    viewport().enableOnlyMask({masks[0]});
    // Only the masks left out of the list are dimmed to half; the loop below then checks both, as
    // the enabled one must end at 1 too.
    EXPECT_EQ(viewOf<MaskLayer>(masks[1])->alpha(), 0.5);
    viewport().enableAll();
    for (const auto& mask : masks) EXPECT_EQ(viewOf<MaskLayer>(mask)->alpha(), 1);
}

TEST_F(LayerViewsTest, ALockedTextTakesNoTouchesFromTheStart) {
    const auto text = std::make_shared<TextLayerModel>("Locked");
    // The lock is set before the view exists and no redraw follows, so the view must read it while
    // it is being added.
    text->locked = true;
    run.document()->addLayer(text);
    viewport().addText(text);
    const auto view = viewOf<TextLayer>(text);
    EXPECT_FALSE(view->touchEnabled());
    // Switching off the text alone would still let its children take touches.
    EXPECT_FALSE(view->touchChildren());
}

TEST_F(LayerViewsTest, AMirroredTextMirrorsItsShadowsOffsetAndKeepsItsBlur) {
    const auto text = std::make_shared<TextLayerModel>("Shadow");
    text->shadow.fill = Fill::plain(0x000000, 0.69);
    text->centerOnAdd = false;
    text->placement.setPosition({200, 200});
    run.document()->addLayer(text);
    viewport().addText(text);
    const auto view = viewOf<TextLayer>(text);
    ASSERT_TRUE(view->shadow()->visible());
    const auto offsetOfShadow = [&] {
        // Measured from the centre of the letters, since a mirror may move the text's own origin.
        return view->shadow()->position() - view->fillContainer()->boundsInParent().center();
    };
    const Point plain = offsetOfShadow();
    const Size blurred = view->shadow()->pixels().size();
    EXPECT_NEAR(plain.x, text->shadow.position().x * view->zoom(), 0.01);
    text->flipX();
    view->invalidate();
    const Point mirrored = offsetOfShadow();
    EXPECT_NEAR(mirrored.x, -plain.x, 0.01);
    EXPECT_NEAR(mirrored.y, plain.y, 0.01);
    // A blur drawn again at a different strength or scale would change the size of the shadow's
    // bitmap.
    EXPECT_EQ(view->shadow()->pixels().size(), blurred);
}

TEST_F(LayerViewsTest, ANewTextTakesTwoThirdsOfTheWindowAndIsSelected) {
    const auto text = std::make_shared<TextLayerModel>("Hello");
    run.document()->addLayer(text);
    viewport().addText(text);
    const auto view = viewOf<TextLayer>(text);
    EXPECT_EQ(viewport().currentLayer(), view);
    // The block's own scale is divided out and the model's multiplied in, which gives the width in
    // photo units: 1000 / 1.5, about 667.
    const double unscaled = view->textBlock()->realWidth() / view->textBlock()->innerScaleX();
    EXPECT_NEAR(unscaled * text->placement.scaleX, 1000 / 1.5, 1);
    // Cleared once the text has been placed, so that adding the same model again would not
    // override what the user did with it.
    EXPECT_FALSE(text->centerOnAdd);
}

TEST_F(LayerViewsTest, AFrameCoversTheWindowAndAReplacedOneShowsTheKeptTint) {
    const auto& frames = run.facade().retrieveProxy<catalog::FrameListProxy>()->frames();
    ASSERT_GE(frames.size(), 2u);
    const auto load = [&](const std::shared_ptr<catalog::FrameModel>& item) {
        const auto model = std::make_shared<FrameLayerModel>(item);
        const auto loaded = run.await<Result<void>>([&](auto done) { model->loadArtwork(done); });
        // An ASSERT returns without a value, which a lambda that returns a model does not allow,
        // so this can only be an EXPECT.
        EXPECT_TRUE(loaded);
        return model;
    };
    const auto frame = load(frames[0]);
    frame->fillColor = 0x00FF00;
    // The store answers whether an existing frame was replaced. That answer is what the viewport
    // takes as its second argument: false here, true for the second frame below.
    ASSERT_FALSE(run.store().addFrame(frame));
    viewport().addFrame(frame, false);
    const auto view = viewOf<FrameLayer>(frame);
    const Canvas& canvas = *viewport().currentCanvas();
    EXPECT_EQ(view->layerBuffer().size(),
              (Size{std::round(canvas.viewportWidth()), std::round(canvas.viewportHeight())}));
    EXPECT_FALSE(view->touchEnabled());
    viewport().selectLayer(view);
    const Rect outline = viewport().outline().boundsIn(stage());
    EXPECT_NEAR(outline.width, canvas.viewportWidth() + 2 * dp(Viewport::OUTLINE_MARGIN), 1.5);
    viewport().deselect();
    // The share of the frame's opaque pixels that are green, as the tint makes its colour box.
    const auto green = [&] {
        int opaque = 0, greenish = 0;
        for (const Argb pixel : view->layerBuffer().pixels()) {
            // Partly transparent pixels are left out. Green must be more than twice both red and
            // blue: 10, 200, 30 counts, 100, 150, 40 does not.
            if (pixel >> 24 != 0xFF) continue;
            const int r = pixel >> 16 & 0xFF, g = pixel >> 8 & 0xFF, b = pixel & 0xFF;
            ++opaque;
            greenish += g > 2 * r && g > 2 * b;
        }
        // With no opaque pixel at all the share is 0 and not a division by zero.
        return double(greenish) / std::max(opaque, 1);
    };
    EXPECT_GT(green(), 0.3);
    test::CanvasRun::shot(run.screenPicture(), "frame.png");

    const auto replacement = load(frames[1]);
    ASSERT_TRUE(run.store().addFrame(replacement));
    viewport().addFrame(replacement, true);
    // The view and the first model stay in use. The model takes over the id and artwork of the
    // replacement and keeps its own tint, which is why the second frame is green although its
    // model never got a colour.
    EXPECT_EQ(viewOf<FrameLayer>(frame), view);
    EXPECT_EQ(frame->layerID, frames[1]->id());
    EXPECT_GT(green(), 0.3);
    test::CanvasRun::shot(run.screenPicture(), "frame-replaced.png");
}

TEST_F(LayerViewsTest, ATapOfTheBrushErasesOneSoftDiscAndRestoringBringsItBack) {
    const auto model = makeCutout(*BitmapData::opaque(400, 400, 0x808080));
    // Set before edit mode begins, so no brush notification is needed here.
    model->drawingModel.setSizePercent(1);
    run.document()->addLayer(model);
    viewport().addCutout(model, false);
    const auto view = viewOf<CutoutLayer>(model);
    view->editMode();
    const Point middle{view->layerBuffer().width() / 2.0, view->layerBuffer().height() / 2.0};
    const auto alphaAt = [&](Point at) { return int(view->preview().pixel(toInt(at.x), toInt(at.y)) >> 24); };
    // A stroke without a single move must still leave its disc, since a tap sends only the start
    // and the end.
    view->strokeStart(middle);
    view->strokeEnd();
    EXPECT_LT(alphaAt(middle), 20);
    EXPECT_EQ(alphaAt({2, 2}), 255);

    view->handleNotification("CanvasNotificationCutoutEditReveal");
    EXPECT_FALSE(view->erasing());
    view->strokeStart(middle);
    view->strokeEnd();
    EXPECT_GT(alphaAt(middle), 235);
}

/// A layer whose last draw failed, as a text whose font cannot draw it.
class UndrawableLayer : public Layer {
public:
    explicit UndrawableLayer(std::shared_ptr<LayerModel> model) : model_(std::move(model)) {}
    std::shared_ptr<LayerModel> model() const override { return model_; }
    bool renderFailed() const override { return true; }

private:
    std::shared_ptr<LayerModel> model_;
};

TEST_F(LayerViewsTest, APictureWithALayerThatCannotBeDrawnIsNotSaved) {
    const auto model = makeStamp(*BitmapData::opaque(10, 10));
    run.document()->addLayer(model);
    const auto save = viewport().createSaveCanvas(1000, 1000);
    save->addLayer(Layer::make<UndrawableLayer>(model));
    // One failed layer has to fail the whole snapshot, as a picture that silently lacks a layer
    // would look like a good save. An EXPECT lets restore() run even if this check fails.
    EXPECT_FALSE(save->takeSnapshot());
    viewport().restore();
}

TEST_F(LayerViewsTest, ADoubleTapIsTwoClicksLessThan400msApart) {
    DoubleTap taps;
    std::vector<bool> doubles;
    // The first click has no predecessor. The third counts although the second already completed a
    // double, so each click is compared just with the one before it. 400 ms is already too long,
    // 399 is not.
    for (const Duration gap : {0ms, 300ms, 300ms, 400ms, 399ms}) {
        run.advance(gap);
        doubles.push_back(taps.click());
    }
    EXPECT_THAT(doubles, testing::ElementsAre(false, true, true, false, true));
}

TEST_F(LayerViewsTest, AShippedBubbleIsTintedInItsColorBoxAndMirroredWithItsTextBox) {
    const auto& callouts = run.facade().retrieveProxy<catalog::CalloutsListProxy>()->callouts();
    ASSERT_FALSE(callouts.empty());
    std::vector<std::shared_ptr<CalloutLayerModel>> models;
    for (std::size_t i = 0; i < std::min<std::size_t>(callouts.size(), 4); ++i) {
        const auto model = std::make_shared<CalloutLayerModel>(callouts[i]);
        ASSERT_TRUE(run.await<Result<void>>([&](auto done) { model->loadArtwork(done); }));
        bool styled = false;
        // Declared after the flag and so destroyed before it, which suits a callback that writes
        // to the flag by reference.
        Scope waiting;
        ApplyPreset::toCallout(*model, waiting.pending([&] { styled = true; }));
        run.settle();
        EXPECT_TRUE(styled);
        model->constrainedText.text = "Мой текст здесь, Été";
        model->centerOnAdd = false;
        model->placement.scaleX = model->placement.scaleY = 0.9;
        // Two columns and two rows, 480 apart: the fourth bubble lands at 520, 540. The integer
        // division i / 2 gives the row.
        model->placement.setPosition({40 + 480.0 * (i % 2), 60 + 480.0 * double(i / 2)});
        run.document()->addLayer(model);
        viewport().addCallout(model, false);
        models.push_back(model);
    }
    test::CanvasRun::shot(run.screenPicture(), "callouts.png");

    const auto model = models.front();
    const auto view = viewOf<CalloutLayer>(model);
    // A copy, because the redraw below may free or reuse the raster that the buffer refers to.
    const BitmapData plain = view->layerBuffer().clone();
    model->fillColor = 0xFF00FF;
    view->invalidate();
    const BitmapData tinted = view->layerBuffer();
    ASSERT_EQ(tinted.size(), plain.size());
    int changed = 0, kept = 0;
    for (int y = 0; y < tinted.height(); y += 3) {
        for (int x = 0; x < tinted.width(); x += 3) {
            if (plain.pixel(x, y) >> 24 != 0xFF) continue;
            (tinted.pixel(x, y) == plain.pixel(x, y) ? kept : changed) += 1;
        }
    }
    // Only the colour box takes the tint: with one, part of the bubble keeps its colours.
    EXPECT_GT(changed, 0);
    if (model->colorBox()) {
        EXPECT_GT(kept, 0);
    }

    for (const auto& each : models) {
        each->flipX();
        viewOf<CalloutLayer>(each)->invalidate();
        // The bubble is mirrored but its letters must stay readable, so the text's own scale may
        // not turn negative.
        EXPECT_GE(viewOf<CalloutLayer>(each)->text()->scaleX(), 0);
    }
    test::CanvasRun::shot(run.screenPicture(), "callouts-flipped.png");
}

TEST(LargestProportionalRectTest, FitsTheTurnedBox) {
    const struct {
        // A rectangle of w by 2w turned by an angle is w|cos| + 2w|sin| wide, and that must fit
        // into 100. At 30 degrees this is 1.866w, so w is 53.59; at 90 degrees it is 2w, so w is
        // 50. The height limit of 200 is not reached first in these cases. The absolute values
        // make 135 and -45 degrees equal to 45.
        double degrees;
        double width;
    } cases[] = {{0, 100},       {30, 53.5898}, {45, 47.1405}, {135, 47.1405},
                 {-45, 47.1405}, {90, 50},      {270, 50},     {180, 100}};
    for (const auto& c : cases) {
        const Rect r = calculateLargestProportionalRect(100, 200, c.degrees);
        EXPECT_NEAR(r.width, c.width, 1e-3) << c.degrees;
        EXPECT_NEAR(r.height, 2 * c.width, 2e-3) << c.degrees;
    }
}

// Every preset, on a photo, in several scripts: on screen and at the size of a saved picture.
TEST_F(LayerViewsTest, EveryPresetIsDrawnOnScreenAndAtTheSizeOfASavedPicture) {
    const auto presets = run.facade().retrieveProxy<catalog::PresetListProxy>()->presets();
    ASSERT_FALSE(presets.empty());
    const std::vector<std::string> texts{"Été à Zürich", "Привет, мир", "שלום עולם", "Party 🙂🎉"};
    double y = 0.02;
    std::vector<std::shared_ptr<TextLayer>> views;
    for (std::size_t i = 0; i < presets.size(); ++i) {
        // The texts take turns over the presets: accented Latin, Cyrillic, right-to-left Hebrew
        // and emoji.
        const auto text = std::make_shared<TextLayerModel>(texts[i % texts.size()]);
        bool styled = false;
        Scope waiting;
        ApplyPreset::toText(*text, presets[i], waiting.pending([&] { styled = true; }));
        run.settle();
        ASSERT_TRUE(styled);
        text->centerOnAdd = false;
        text->placement.setPosition({40 + 480 * double(i % 2), 1000 * y});
        text->placement.scaleX = text->placement.scaleY = 0.8;
        run.document()->addLayer(text);
        viewport().addText(text);
        views.push_back(viewOf<TextLayer>(text));
        // A new row starts after every second text, and the rows share 0.96 of the height. Ten
        // presets make five rows, 0.192 apart, so they start at 20, 212, 404, 596 and 788.
        if (i % 2) y += 0.96 / ((presets.size() + 1) / 2);
    }
    viewport().deselect();
    for (const auto& view : views) EXPECT_FALSE(view->renderFailed());
    test::CanvasRun::shot(run.screenPicture(), "presets-screen.png");

    run.document()->cropLayerModel()->imageWidth = 2048;
    run.document()->cropLayerModel()->imageHeight = 2048;
    const auto picture = run.savePicture();
    // A layer that cannot be drawn makes the save fail, so a picture here means that the texts
    // could be drawn at the larger size as well.
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), (Size{2048, 2048}));
    test::CanvasRun::shot(*picture, "presets-2048.png");
}

TEST_F(LayerViewsTest, ACalloutsTextFitsItsBoxAndAFlipMirrorsTheBubbleButNotTheLetters) {
    ASSERT_TRUE(run.open(test::shippedTemplate("4006")));
    const auto callouts = run.document()->getLayersByType<CalloutLayerModel>(LayerModelType::CALLOUT);
    ASSERT_FALSE(callouts.empty());
    const auto model = callouts.front();
    model->constrainedText.text =
        "A much longer text than the bubble was made for, which has to shrink and wrap to stay inside";
    const auto view = viewOf<CalloutLayer>(model);
    view->invalidate();
    const Rect box = model->textRect();
    // The size without the sign: a mirrored bubble must not give the text box a negative width.
    const double scale = std::abs(model->placement.scaleX) * view->zoom();
    EXPECT_GT(view->text()->textBlock()->lineCount(), 1);
    EXPECT_LE(view->text()->fillHeight(), box.height * scale + 1);
    // The gutters and the font's allowance for slanted glyphs may reach a little past the box, in the bubble's margin.
    const Rect text = view->text()->boundsIn(*view->textContainer());
    EXPECT_GE(text.x, box.x * scale - 6);
    EXPECT_LE(text.right(), box.right() * scale + 6);
    test::CanvasRun::shot(run.screenPicture(), "callout.png");

    // Cloned because the flip draws the lines again. Equal pixels afterwards mean that the first
    // line was neither mirrored nor wrapped or sized differently.
    const BitmapData before = view->text()->textBlock()->lineBitmaps().front().pixels.clone();
    model->flipX();
    view->invalidate();
    const BitmapData after = view->text()->textBlock()->lineBitmaps().front().pixels;
    EXPECT_EQ(after.pixels(), before.pixels());
    EXPECT_NEAR(
        view->text()->x(),
        (model->instanceSize().width - box.right()) * scale + halve(box.width * scale - view->text()->fillWidth()), 1);
    test::CanvasRun::shot(run.screenPicture(), "callout-flipped.png");
}

}  // namespace
}  // namespace varnelt::canvas
