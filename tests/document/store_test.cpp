/*
 * Checks the document store and two of its layer models, background and crop. The store tests open
 * templates through DocumentRun and follow the announcements, mask ordinals, selection, and the
 * adding, deleting and replacing of layers. The background tests cover fitting a picture to its
 * size limits, laying it on white and cutting frames from a sheet, where completion arrives only
 * on a later turn. The crop test chooses an output size first and then centres a window of that
 * shape.
 */
#include <gmock/gmock.h>

#include "catalog/lists/list_proxies.h"
#include "document/layers/frame_layer_model.h"
#include "document/layers/mask_layer_model.h"
#include "document/layers/stamp_layer_model.h"
#include "document/package/package_bounds.h"
#include "document/template_loader_proxy.h"
#include "document/template_proxy.h"
#include "platform/image/codecs.h"
#include "platform/movie/movie.h"
#include "support/context/app_folder.h"
#include "support/document/document_run.h"

namespace varnelt::document {
namespace {

using testing::ElementsAre;

// Matched literally, so the line break and four spaces have to agree with the shipped theme's own
// indentation.
const std::string MASK_LAYER_END = "<visible>true</visible>\n    </layer>";

class StoreTest : public testing::Test {
protected:
    // Asks the current document on each call, so the result stays right after another package is
    // opened.
    std::vector<std::shared_ptr<MaskLayerModel>> masks() const {
        return run.document()->getLayersByType<MaskLayerModel>(LayerModelType::MASK);
    }

    test::DocumentRun run;
};

TEST_F(StoreTest, LayersAreAnnouncedOneAtATimeInLayoutOrder) {
    ASSERT_TRUE(run.open(test::shippedTemplate("4004")));
    EXPECT_THAT(run.heard(), ElementsAre("TemplateLoaderProxyLoadComplete", "AddMask", "CanvasNotificationAddStamp",
                                         "CanvasNotificationAddCallout", "CanvasNotificationAddCallout",
                                         "CanvasNotificationAddCallout", "TemplateProxyBuildComplete"));
    EXPECT_TRUE(run.store().hasMask());
    EXPECT_EQ(run.store().maskCounter(), 1);
    for (const auto& layer : run.document()->layers) {
        const auto placed = std::dynamic_pointer_cast<PlacedLayerModel>(layer);
        // A layer without a placement passes. A placed one must not ask to be centred, or it would
        // leave the position that the layout gave it.
        EXPECT_TRUE(!placed || !placed->centerOnAdd);
    }
}

TEST_F(StoreTest, EveryMaskGetsItsOrdinalAndTheUsersPhoto) {
    // Larger than a mask photo may be: the long side goes from 3000 to 2048, and 1500 * 2048 /
    // 3000 gives the 1024 expected below.
    const BitmapData photo = *BitmapData::opaque(3000, 1500, 0x102030);
    // Adds a second mask layer behind the first with the same overlay id, so the two can be told
    // apart only by their ordinals, 0 and 1.
    ASSERT_TRUE(run.open(test::withTheme("4000", {{MASK_LAYER_END, MASK_LAYER_END + R"(
    <layer name="com.ostrik.graphics::Overlay"><overlay><overlay_id>400001</overlay_id><mask>m</mask></overlay>
      <x>10</x></layer>)"}}),
                         {.userImage = photo}));
    ASSERT_EQ(masks().size(), 2u);
    EXPECT_EQ(run.store().maskCounter(), 2);
    for (int ordinal : {0, 1}) {
        EXPECT_EQ(masks()[ordinal]->id, ordinal);
        EXPECT_EQ(masks()[ordinal]->photo().size(), (Size{2048, 1024}));
        EXPECT_TRUE(masks()[ordinal]->newPhoto);
    }
    run.store().selectMask(1);
    EXPECT_EQ(run.store().selectedModel(), masks()[1]);
}

TEST_F(StoreTest, ADocumentHasOneFrameWhichTakesTheNewOnesArtworkAndId) {
    ASSERT_TRUE(run.open(test::shippedTemplate("4000")));
    const auto& frames = run.facade().retrieveProxy<catalog::FrameListProxy>()->frames();
    ASSERT_GE(frames.size(), 2u);
    std::vector<std::shared_ptr<FrameLayerModel>> layers;
    for (const auto& frame : {frames[0], frames[1]}) {
        layers.push_back(std::make_shared<FrameLayerModel>(frame));
        ASSERT_TRUE(run.await<Result<void>>([&](auto done) { layers.back()->loadArtwork(done); }));
    }
    layers[0]->alpha = 0.5;
    // addFrame returns whether a frame was already there: false for the first, true for the
    // second, which is merged into the first.
    EXPECT_FALSE(run.store().addFrame(layers[0]));
    EXPECT_TRUE(run.store().addFrame(layers[1]));
    ASSERT_EQ(run.document()->getLayersByType(LayerModelType::FRAME).size(), 1u);
    const auto kept = run.store().findFrameModel();
    // The first layer object stays in the document and takes over the second's id and artwork,
    // while its own alpha of 0.5 is kept.
    EXPECT_EQ(kept, layers[0]);
    EXPECT_EQ(kept->layerID, frames[1]->id());
    EXPECT_EQ(kept->instanceWide(), layers[1]->instanceWide());
    EXPECT_EQ(kept->alpha, 0.5);
}

TEST_F(StoreTest, DeletingAndReplacingKeepTheListAndTheSelectionRight) {
    ASSERT_TRUE(run.open(test::shippedTemplate("4004")));
    auto& store = run.store();
    // Index 1 is the stamp, behind the mask. Holding the pointer keeps the layer alive after it is
    // deleted.
    const auto stamp = run.document()->layers[1];
    store.selectModel(stamp);
    store.deleteModel(stamp);
    // Deleting the selected layer also clears the selection, so the store does not point at a
    // layer outside the document.
    EXPECT_EQ(store.selectedModel(), nullptr);
    EXPECT_EQ(run.document()->layers.size(), 4u);

    // With the stamp gone the list is the mask and three callouts, so index 2 is the middle
    // callout. The replacement has to take that same place.
    const auto callout = run.document()->layers[2];
    const auto replacement = std::make_shared<MaskLayerModel>();
    store.selectModel(callout);
    store.replaceCurrentModel(replacement);
    EXPECT_EQ(run.document()->layers.size(), 4u);
    EXPECT_EQ(run.document()->layers[2], replacement);
    EXPECT_EQ(store.selectedModel(), replacement);
    // The layer that was replaced is finished as well: its scope has ended, though the test still
    // holds the object.
    EXPECT_TRUE(callout->scope().ended());

    // Deleting a layer that is not in the document changes nothing.
    store.deleteModel(std::make_shared<MaskLayerModel>());
    EXPECT_EQ(run.document()->layers.size(), 4u);
}

TEST_F(StoreTest, APictureMakesADocumentWithoutLayout) {
    run.openEditor({.extension = "jpg"});
    run.store().buildFromBackgroundBD(*BitmapData::opaque(500, 300));
    EXPECT_FALSE(run.document()->hasLayout);
    EXPECT_FALSE(run.store().hasMask());
    EXPECT_EQ(run.store().maskCounter(), 0);
    // The longer side is raised from 500 to 1000 and the other follows, 300 to 600.
    EXPECT_EQ(run.document()->background()->size(), (Size{1000, 600}));
}

// The cases fit this rule: if either side is below 1000, the longer side becomes 1000; otherwise a
// longer side above 2048 becomes 2048. So 4096 by 900 gives 1000 by 219, from 219.7 rounded down,
// while 4096 by 1024 gives 2048 by 512. No side falls below one pixel, as 16000 by 1 shows.
TEST(BackgroundLayerModel, PicturesAreFittedBetween1000And2048Pixels) {
    test::DocumentRun run;
    const std::pair<Size, Size> cases[] = {
        {{500, 300}, {1000, 600}},   {{4096, 900}, {1000, 219}}, {{1280, 1024}, {1280, 1024}},
        {{4096, 1024}, {2048, 512}}, {{16000, 1}, {1000, 1}},    {{999, 999}, {1000, 1000}},
        {{3, 2000}, {1, 1000}},
    };
    for (const auto& [from, to] : cases) {
        BackgroundLayerModel background("png");
        background.buildFromBD(*BitmapData::opaque(from.width, from.height));
        EXPECT_EQ(background.size(), to) << from.width << "x" << from.height;
    }
}

TEST(BackgroundLayerModel, APhotoIsLaidOnWhiteWhateverItsSize) {
    test::DocumentRun run;
    // One size is enlarged, one kept and one reduced, so the white ground is checked on each way
    // through the fitting.
    for (const Size size : {Size{600, 400}, Size{1200, 1200}, Size{3000, 2400}}) {
        // Its left half clear, its right half red, half see-through.
        auto photo = *BitmapData::transparent(size.width, size.height);
        photo.fillRect({size.width / 2, 0, size.width / 2, size.height}, 0x80FF0000);
        BackgroundLayerModel background("png");
        background.buildFromBD(photo);
        const BitmapData& laid = background.getBitmap();
        ASSERT_TRUE(laid) << size.width;
        // The samples lie at a quarter and three quarters of the width, away from the seam, where
        // scaling may blend the halves.
        EXPECT_EQ(laid.pixel(laid.width() / 4, laid.height() / 2), 0xFFFFFFFF) << size.width;
        const Argb over = laid.pixel(laid.width() * 3 / 4, laid.height() / 2);
        EXPECT_EQ(over >> 24, 0xFFu) << size.width;
        // Red at alpha 0x80 over white leaves 255 - 128 = 127, or 0x7F, in green, with a little
        // room for rounding; red itself stays at 255.
        EXPECT_NEAR(double((over >> 8) & 0xFF), 0x7F, 2) << size.width;
        EXPECT_EQ(over >> 16 & 0xFF, 0xFFu) << size.width;
    }
}

TEST(BackgroundLayerModel, APictureThatIsThereCompletesOnTheNextFrame) {
    test::DocumentRun run;
    const auto background = std::make_shared<BackgroundLayerModel>("png");
    background->buildFromBD(*BitmapData::opaque(1200, 1200));
    int completions = 0;
    Scope waiting;
    background->addEventListener(COMPLETE, waiting.pending([&] { ++completions; }));
    background->load();
    // The picture is already there, yet load() must not complete within the call, so a caller has
    // until the next frame to get ready.
    EXPECT_EQ(completions, 0);
    run.nextFrame();
    EXPECT_EQ(completions, 1);
}

TEST(BackgroundLayerModel, AnAnimationIsCutFromItsSheetRowByRow) {
    test::DocumentRun run;
    auto sheet = *BitmapData::opaque(1000, 600);
    // Paints nine cells of 300 by 200 in three columns, each in a colour of its own, 20 times its
    // index. The last 100 pixels of the width are too narrow for a fourth column.
    for (int i = 0; i < 9; ++i)
        sheet.fillRect({double(i % 3 * 300), double(i / 3 * 200), 300, 200}, opaqueArgb(i * 20));
    const auto background = std::make_shared<BackgroundLayerModel>("png");
    // Seven frames are asked for out of nine cells, so the last two must be left out.
    background->buildFromFile(*encodePng(sheet), FrameSheet{.frameWidth = 300, .frameHeight = 200, .frames = 7});
    Scope waiting;
    bool loaded = false;
    background->addEventListener(COMPLETE, waiting.pending([&] { loaded = true; }));
    background->load();
    run.settle();
    ASSERT_TRUE(loaded);
    ASSERT_EQ(background->getFrames().size(), 7u);
    EXPECT_EQ(background->size(), (Size{300, 200}));
    // Frame 4 is the middle cell, row 1 and column 1, with colour 4 * 20 = 80. Cutting by columns
    // would give the same cell, so frame 6 below, the first cell of row 2 with colour 120, settles
    // the order.
    EXPECT_EQ(background->getFrames()[4].pixel(150, 100), opaqueArgb(80));
    EXPECT_EQ(background->getFrames()[6].pixel(0, 0), opaqueArgb(120));
}

TEST(BackgroundLayerModel, ASheetIsCutToNoMoreFramesThanAPackageMayHave) {
    test::DocumentRun run;
    const int most = PackageBounds::MAX_FRAMES;
    for (const int frames : {most, most + 1}) {
        const auto background = std::make_shared<BackgroundLayerModel>("png");
        // The sheet has room for most + 1 frames in both rounds, so the larger count is refused
        // for the limit and not for lack of picture.
        background->buildFromFile(*encodePng(*BitmapData::opaque(10 * (most + 1), 10)),
                                  FrameSheet{.frameWidth = 10, .frameHeight = 10, .frames = frames});
        Scope waiting;
        bool loaded = false;
        background->addEventListener(COMPLETE, waiting.pending([&] { loaded = true; }));
        background->load();
        run.settle();
        EXPECT_EQ(loaded, frames <= most) << frames;
        // A refused sheet leaves no frames at all; it is not cut down to the allowed number.
        EXPECT_EQ(background->getFrames().size(), loaded ? std::size_t(frames) : 0u) << frames;
    }
}

}  // namespace
}  // namespace varnelt::document

namespace varnelt::document {
namespace {

// Each side is capped at 2048 on its own, so 4096 by 1000 becomes 2048 by 1000, and a window of
// that shape starts at (4096 - 2048) / 2 = 1024. A square of 2500 keeps its shape when capped, so
// its window covers the whole background.
TEST(CropLayerModel, TheOutputIsBoundedSideBySideAndTheWindowCentred) {
    test::DocumentRun run;
    const std::tuple<Size, Size, Rect> cases[] = {
        {{1000, 600}, {1000, 600}, {0, 0, 1000, 600}},
        {{1200, 1200}, {1200, 1200}, {0, 0, 1200, 1200}},
        {{4096, 1000}, {2048, 1000}, {1024, 0, 2048, 1000}},
        {{2500, 2500}, {2048, 2048}, {0, 0, 2500, 2500}},
    };
    for (const auto& [background, output, window] : cases) {
        CropLayerModel crop;
        // Has to come before centerWindow, which is given only the background and takes the
        // window's shape from the output size chosen here.
        crop.chooseOutputSize(background);
        crop.centerWindow(background);
        EXPECT_EQ((Size{double(crop.imageWidth), double(crop.imageHeight)}), output) << background.width;
        EXPECT_EQ(crop.window(), window) << background.width;
        EXPECT_FALSE(crop.center);
    }
}

}  // namespace
}  // namespace varnelt::document
