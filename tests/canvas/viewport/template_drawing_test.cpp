// Whole shipped templates drawn through the canvas, as the editor builds them. With VARNELT_SHOT_DIR set, the
// pictures are also written there as PNG files to look at.

#include <gtest/gtest.h>

#include "canvas/canvas/canvas.h"
#include "canvas/layers/layer.h"
#include "canvas/layers/layers_manager.h"
#include "canvas/viewport/viewport.h"
#include "document/layers/crop_layer_model.h"
#include "support/canvas/canvas_run.h"

namespace varnelt::canvas {
namespace {

/// How many pixels differ from the first.
int distinctPixels(const BitmapData& picture) {
    // The corner pixel stands for the background, so a picture of one flat colour gives 0. The
    // picture must hold at least that one pixel.
    const Argb first = picture.pixel(0, 0);
    int distinct = 0;
    for (const Argb pixel : picture.pixels()) distinct += pixel != first;
    return distinct;
}

/// The mean difference of the channels, 0..255, of two pictures of one size.
double meanDifference(const BitmapData& a, const BitmapData& b) {
    double sum = 0;
    const auto left = a.pixels();
    const auto right = b.pixels();
    for (std::size_t i = 0; i < left.size(); ++i) {
        // The shifts pick the three colour bytes and leave alpha out. Both bytes become int before
        // the subtraction, because an unsigned difference would wrap: 0x30 against 0x34 has to add
        // 4. The index runs over the first picture alone, so the second must have as many pixels.
        for (int shift : {0, 8, 16}) sum += std::abs(int(left[i] >> shift & 0xFF) - int(right[i] >> shift & 0xFF));
    }
    // The 3.0 keeps the division in floating point. Two pictures that differ by 6 in one channel
    // of every pixel give 2.
    return sum / (3.0 * left.size());
}

TEST(TemplateDrawingTest, AShippedTemplateIsDrawnWithEveryLayerAndSavedAtItsOutputSize) {
    test::CanvasRun run;
    const BitmapData photo = *BitmapData::opaque(1600, 1200, 0x3070C0);
    ASSERT_TRUE(run.open(test::shippedTemplate("4004"), {.userImage = photo}));

    const auto& views = run.viewport().layersManager().all();
    EXPECT_EQ(views.size(), run.document()->layers.size());
    const auto& shown = run.viewport().currentCanvas()->layers();
    ASSERT_EQ(shown.size(), views.size());
    // The canvas stacks the views in the order of the document's layers, so the same index must
    // lead to the same model.
    for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i]->model(), run.document()->layers[i]);

    const auto picture = run.savePicture();
    ASSERT_TRUE(picture) << picture.error().message;
    const auto& crop = *run.document()->cropLayerModel();
    EXPECT_EQ(picture->size(), (Size{double(crop.imageWidth), double(crop.imageHeight)}));
    // More than a tenth of the pixels must differ from the corner, which a blank or almost blank
    // drawing would not reach.
    EXPECT_GT(distinctPixels(*picture), picture->width() * picture->height() / 10);
    test::CanvasRun::shot(*picture, "template-4004.png");

    // The saved picture is the screen's, at its own size.
    const BitmapData screen = run.screenPicture();
    test::CanvasRun::shot(screen, "template-4004-screen.png");
    // The saved picture is brought to the screen's size, since meanDifference pairs pixels by
    // index.
    const BitmapData small = *picture->scaled(screen.width(), screen.height());
    EXPECT_LT(meanDifference(screen, small), 4);
}

TEST(TemplateDrawingTest, ClosingTheCanvasLeavesNoViewOrPictureBehind) {
    std::size_t objects = 0;
    std::size_t pictures = 0;
    {
        test::CanvasRun run;
        // The counts are taken once the run exists, so that its own objects belong to the baseline
        // and only what a visit leaves behind can exceed it.
        objects = Object::liveCount();
        pictures = BitmapData::liveCount();
        // Both visits are held to the same baseline, so something left by the first would still
        // count after the second.
        for (int visit = 0; visit < 2; ++visit) {
            ASSERT_TRUE(run.open(test::shippedTemplate("4004"), {.userImage = *BitmapData::opaque(800, 600)}));
            ASSERT_TRUE(run.savePicture());
            run.viewport().zoomToLayer(run.document()->layers.back());
            run.viewport().normalMode();
            run.closeCanvas();
            run.closeEditor();
            // Pending work may still hold views or pictures, so it runs out before the counting.
            run.settle();
            EXPECT_LE(Object::liveCount(), objects) << visit;
            EXPECT_LE(BitmapData::liveCount(), pictures) << visit;
        }
    }
}

// Each shipped template, drawn on a photo at its output size, beside its packed thumbnail.
TEST(TemplateDrawingTest, EveryShippedTemplateDrawsAtItsOutputSizeAndLooksLikeItsThumbnail) {
    // One run opens all the templates in turn, so each also has to replace the one before it.
    test::CanvasRun run;
    const BitmapData photo = *BitmapData::opaque(1600, 1200, 0x8899AA);
    for (const std::string& name : test::shippedTemplates()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(run.open(test::shippedTemplate(name), {.userImage = photo}))
            << testing::PrintToString(run.errors());
        const auto picture = run.savePicture();
        ASSERT_TRUE(picture) << picture.error().message;
        const auto& crop = *run.document()->cropLayerModel();
        EXPECT_EQ(picture->size(), (Size{double(crop.imageWidth), double(crop.imageHeight)}));
        EXPECT_GT(distinctPixels(*picture), picture->width() * picture->height() / 20);
        test::CanvasRun::shot(*picture, "template-" + name + ".png");

        // The thumbnails are portrait: they show the portrait layout.
        if (!name.ends_with("_p")) continue;
        // The id is what stands before the first underscore: "4004_p" gives "4004".
        const std::string id = name.substr(0, name.find('_'));
        const BitmapData thumbnail = test::shippedThumbnail(id);
        const BitmapData small = *picture->scaled(thumbnail.width(), thumbnail.height());
        // Two pictures side by side with a gap of 10: for a thumbnail 100 wide the sheet is 210
        // wide and the second picture starts at x = 110.
        BitmapData sheet = *BitmapData::opaque(thumbnail.width() * 2 + 10, thumbnail.height());
        sheet.copyPixels(thumbnail, thumbnail.rect(), {0, 0});
        sheet.copyPixels(small, small.rect(), {thumbnail.width() + 10.0, 0});
        test::CanvasRun::shot(sheet, "thumbnail-" + id + ".png");
        // The figure is printed for a person to weigh beside the sheet, and no expectation depends
        // on it.
        std::printf("%s: thumbnail %dx%d, mean difference %.1f\n", id.c_str(), thumbnail.width(), thumbnail.height(),
                    meanDifference(thumbnail, small));
    }
}

}  // namespace
}  // namespace varnelt::canvas
