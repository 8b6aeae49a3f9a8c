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
    const Argb first = picture.pixel(0, 0);
    int distinct = 0;
    for (const Argb pixel : picture.pixels()) distinct += pixel != first;
    return distinct;
}

TEST(TemplateDrawingTest, AShippedTemplateIsDrawnWithEveryLayerAndSavedAtItsOutputSize) {
    test::CanvasRun run;
    const BitmapData photo = *BitmapData::opaque(1600, 1200, 0x3070C0);
    ASSERT_TRUE(run.open(test::shippedTemplate("4004"), {.userImage = photo}));

    const auto& views = run.viewport().layersManager().all();
    EXPECT_EQ(views.size(), run.document()->layers.size());
    const auto& shown = run.viewport().currentCanvas()->layers();
    ASSERT_EQ(shown.size(), views.size());
    for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i]->model(), run.document()->layers[i]);

    const auto picture = run.savePicture();
    ASSERT_TRUE(picture) << picture.error().message;
    const auto& crop = *run.document()->cropLayerModel();
    EXPECT_EQ(picture->size(), (Size{double(crop.imageWidth), double(crop.imageHeight)}));
    EXPECT_GT(distinctPixels(*picture), picture->width() * picture->height() / 10);
    test::CanvasRun::shot(*picture, "template-4004.png");
    test::CanvasRun::shot(run.screenPicture(), "template-4004-screen.png");
}

}  // namespace
}  // namespace varnelt::canvas
