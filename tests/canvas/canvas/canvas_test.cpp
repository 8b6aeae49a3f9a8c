/*
 * Checks how a canvas sizes, stacks, crops, animates and selects its layers. The first tests build
 * a Canvas by hand inside a test shell and hand it views made from models. The later ones go
 * through a CanvasRun, where the document holds the models and the viewport makes, finds, selects
 * and deletes their views.
 */
#include "canvas/canvas/canvas.h"

#include <gmock/gmock.h>

#include "canvas/events/canvas_events.h"
#include "canvas/layers/background_layer.h"
#include "canvas/layers/crop_layer.h"
#include "canvas/layers/layers_manager.h"
#include "canvas/layers/stamp_layer.h"
#include "canvas/viewport/viewport.h"
#include "catalog/items/item_models.h"
#include "document/layers/crop_layer_model.h"
#include "document/layers/stamp_layer_model.h"
#include "platform/image/codecs.h"
#include "support/canvas/canvas_run.h"

namespace varnelt::canvas {
namespace {

using namespace document;

// Each call gives a model of its own, so two stamps are never taken for the same layer although
// they look alike.
std::shared_ptr<StampLayerModel> makeStamp() {
    const auto model =
        std::make_shared<StampLayerModel>(std::make_shared<catalog::StampModel>(catalog::Stamp{.id = 3}));
    model->setPicture(*BitmapData::opaque(50, 50, 0x808080));
    return model;
}

TEST(CanvasTest, EitherViewportSideKeepsTheWindowsShape) {
    test::TestShell shell;
    const auto canvas = std::make_shared<Canvas>(1000, 750);
    // Zoom is the viewport's side over the canvas's: 450 / 1000 = 0.45, so the height becomes 750
    // * 0.45 = 337.5.
    canvas->setViewportWidth(450);
    EXPECT_DOUBLE_EQ(canvas->viewportHeight(), 337.5);
    EXPECT_DOUBLE_EQ(canvas->zoom(), 0.45);
    EXPECT_EQ(canvas->container()->scrollRect(), (Rect{0, 0, 450, 337.5}));
    // The side set last decides: 600 / 750 = 0.8, and the width follows as 800.
    canvas->setViewportHeight(600);
    EXPECT_DOUBLE_EQ(canvas->viewportWidth(), 800);
    EXPECT_DOUBLE_EQ(canvas->zoom(), 0.8);
    EXPECT_DOUBLE_EQ(canvas->width(), 800);
    // Destroying a canvas twice has to be harmless.
    canvas->destroy();
    canvas->destroy();
}

TEST(CanvasTest, ViewsAreStackedInTheOrderOfTheDocument) {
    test::TestShell shell;
    const auto canvas = std::make_shared<Canvas>(1000, 1000);
    canvas->setViewportWidth(500);
    std::vector<std::shared_ptr<LayerModel>> models;
    std::vector<std::shared_ptr<Layer>> views;
    for (int i = 0; i < 3; ++i) {
        const auto model = makeStamp();
        models.push_back(model);
        views.push_back(Layer::make<StampLayer>(model));
    }
    canvas->addLayers({views[0], views[1]});
    // Two of the three views are there already and must not be listed twice.
    canvas->addLayers(views);
    EXPECT_EQ(canvas->layers(), views);
    // The list decides both order and membership: views[1], whose model is not in it, drops out,
    // and the new stamp, which has no view here, is passed over.
    canvas->rearrangeLayers({models[2], models[0], makeStamp()});
    EXPECT_THAT(canvas->layers(), testing::ElementsAre(views[2], views[0]));
    // The child order has to follow as well, with the document's first layer lowest.
    EXPECT_LT(*canvas->container()->childIndex(*views[2]), *canvas->container()->childIndex(*views[0]));
    EXPECT_EQ(views[0]->zoom(), 0.5);
    // Goes through the test's own list, because the canvas no longer lists views[1].
    for (const auto& view : views) view->destroy();
}

TEST(CropLayerTest, ANewWindowIsTheLargestOfThePicturesShapeInTheMiddle) {
    test::TestShell shell;
    // The window is as large as the canvas allows at the image's ratio. For 300 x 400 on 600 x 400
    // the height limits it, leaving (600 - 300) / 2 = 150 at the left. For 600 x 300 on 601 x 401
    // the height of 300.5 becomes 300 and the top of 50.5 becomes 50.
    const struct {
        Size canvas;
        Size image;
        Rect window;
    } cases[] = {
        {{600, 400}, {600, 200}, {0, 100, 600, 200}},
        {{600, 400}, {300, 400}, {150, 0, 300, 400}},
        {{601, 401}, {600, 300}, {0, 50, 601, 300}},
        // No ratio that comes out a hair short loses a pixel.
        {{1000, 554}, {1000, 554}, {0, 0, 1000, 554}},
    };
    for (const auto& c : cases) {
        const auto canvas = std::make_shared<Canvas>(c.canvas.width, c.canvas.height);
        // Viewport and canvas are equally wide, which keeps the zoom at 1.
        canvas->setViewportWidth(c.canvas.width);
        const auto model = std::make_shared<CropLayerModel>();
        model->imageWidth = int(c.image.width);
        model->imageHeight = int(c.image.height);
        model->center = true;
        const auto crop = Layer::make<CropLayer>(model);
        crop->init(canvas);
        canvas->addCropLayer(crop);
        EXPECT_EQ(model->window(), c.window) << c.canvas.width << " " << c.image.width;
        crop->destroy();
    }
}

TEST(BackgroundLayerTest, AnAnimatedBackgroundStepsAFrameEvery100msAndTheSaveCanvasCountsThem) {
    test::CanvasRun run;
    constexpr int FRAMES = 12;
    BitmapData sheet = *BitmapData::opaque(100 * FRAMES, 100);
    // Frame i is marked by its red value, i * 20: frame 3 fills x from 300 to 400 with red 60. The
    // last has 220, which still fits a byte, so FRAMES cannot grow past 13 with this step.
    for (int i = 0; i < FRAMES; ++i) sheet.fillRect({100.0 * i, 0, 100, 100}, 0xFF000000 | Color(i * 20) << 16);
    ASSERT_TRUE(run.openAnimation(*encodePng(sheet),
                                  {.frameWidth = 100, .frameHeight = 100, .framerate = 10, .frames = FRAMES}));
    const auto save = run.viewport().createSaveCanvas(100, 100);
    ASSERT_TRUE(save->animated());
    EXPECT_EQ(save->frames(), FRAMES);
    std::vector<Color> shown;
    Object listener;
    // Reads the red value back from the middle of the frame, one entry for each draw.
    listener.listen(*save, CANVAS_DRAW, [&] { shown.push_back(save->takeSnapshot()->pixel(50, 50) >> 16 & 0xFF); });
    save->resume();
    run.advance(BackgroundLayer::FRAME_STEP * FRAMES);
    save->pause();
    // The loop below compares neighbours only, so it does not matter which frame comes first;
    // after 220 it expects (220 + 20) % 240 = 0.
    ASSERT_EQ(shown.size(), std::size_t(FRAMES));
    // Every draw shows the next frame, and after the last the first comes round again.
    for (int i = 1; i < FRAMES; ++i) EXPECT_EQ(shown[i], (shown[i - 1] + 20) % (FRAMES * 20)) << i;
    // Time goes on after the pause, but no further draw may arrive.
    run.advance(BackgroundLayer::FRAME_STEP * 3);
    EXPECT_EQ(shown.size(), std::size_t(FRAMES));
    run.viewport().restore();
}

class LayersManagerTest : public testing::Test {
protected:
    // A failed assertion here keeps the test's body from running without a document.
    void SetUp() override { ASSERT_TRUE(run.openPhoto(*BitmapData::opaque(1000, 1000))); }
    // The document gets the model before the viewport is asked for its view, which is then looked
    // up by that model.
    std::shared_ptr<Layer> add(const std::shared_ptr<StampLayerModel>& model) {
        run.document()->addLayer(model);
        run.viewport().addStamp(model, false);
        return run.viewport().layersManager().findByModel(model);
    }
    test::CanvasRun run;
};

TEST_F(LayersManagerTest, OnlyALayerThatIsBothLockedAndHiddenCannotBeSelected) {
    const struct {
        bool locked, visible, selected;
    } cases[] = {{false, true, true}, {false, false, true}, {true, true, true}, {true, false, false}};
    // Layers and selection carry over from case to case, so in the last one an earlier view may
    // stay current, but not this one. The flags are set after the view exists, so selecting has to
    // read them from the model at that moment.
    for (const auto& c : cases) {
        const auto model = makeStamp();
        const auto view = add(model);
        model->locked = c.locked;
        model->visible = c.visible;
        run.viewport().selectLayer(view);
        EXPECT_EQ(run.viewport().currentLayer() == view, c.selected) << c.locked << c.visible;
        EXPECT_EQ(bool(view->transformDecorator()), c.selected);
    }
}

TEST_F(LayersManagerTest, AStageLockedLayerIsSelectedWithoutADecorator) {
    const auto model = makeStamp();
    // Unlike locked and hidden together, this flag lets the layer be selected but leaves it
    // without handles or touch.
    model->stageLocked = true;
    const auto view = add(model);
    run.viewport().selectLayer(view);
    EXPECT_TRUE(view->isSelected());
    EXPECT_FALSE(view->transformDecorator());
    EXPECT_FALSE(view->touchEnabled());
}

TEST_F(LayersManagerTest, ADeletedViewAnswersNoNotification) {
    const auto view = add(makeStamp());
    run.viewport().selectLayer(view);
    // Shows that there was an interest to lose; otherwise the empty list below would prove
    // nothing.
    EXPECT_TRUE(view->interestedIn("CanvasNotificationRedrawCurrent"));
    // The test's own pointer keeps the view alive, so it can still be questioned after its
    // deletion.
    run.viewport().deleteLayer(view);
    EXPECT_TRUE(view->notificationInterests().empty());
    EXPECT_EQ(run.viewport().currentLayer(), nullptr);
    EXPECT_TRUE(run.viewport().layersManager().all().empty());
    EXPECT_EQ(view->parent(), nullptr);
}

TEST_F(LayersManagerTest, TwoSnapshotsAreTwoPicturesOfTheThumbnailSize) {
    const auto view = add(makeStamp());
    const BitmapData first = view->snapshot();
    const BitmapData second = view->snapshot();
    // Nothing changes the view between the two calls, so the comparison tells separate pictures
    // apart, not different pixels.
    EXPECT_FALSE(first == second);
    EXPECT_EQ(first.width(), int(dp(SNAPSHOT_SIZE)));
    EXPECT_EQ(second.size(), first.size());
}

}  // namespace
}  // namespace varnelt::canvas
