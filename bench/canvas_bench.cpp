// The goals, on a phone: a frame while one of 20 layers is dragged or pinched takes at most 8 ms, and nothing is
// rendered again until the finger lifts; a frame while a 2048² photo moves in its mask at most 12 ms; releasing a
// brush stroke on a 1000² cutout at most 40 ms.

#include <benchmark/benchmark.h>

#include <QImage>

#include "canvas/canvas/canvas.h"
#include "canvas/layers/cutout_layer.h"
#include "canvas/layers/layers_manager.h"
#include "canvas/layers/mask_layer.h"
#include "canvas/layers/stamp_layer.h"
#include "canvas/viewport/viewport.h"
#include "catalog/items/item_models.h"
#include "cutout_editing.h"
#include "document/layers/mask_layer_model.h"
#include "document/layers/stamp_layer_model.h"
#include "pictures.h"
#include "platform/input/touch_router.h"
#include "platform/render/renderer.h"
#include "support/canvas/canvas_run.h"

namespace varnelt {
namespace {

using bench::disc;

using namespace document;

constexpr int LAYERS = 20;
constexpr int FINGER = 0;

/// A photo canvas on the phone, with 20 turned stamps, the last of them selected.
struct BusyCanvas {
    // The stamps stand in rows of four, 400 apart across and 350 down: stamp 0 is at (100, 200),
    // stamp 19 at (1300, 1600), turned by 190 degrees. Integer division in i / 4 gives the row.
    // The colours differ too, and the last, 0xDED880, still fits in 24 bits.
    BusyCanvas() {
        run.openPhoto(*BitmapData::opaque(2048, 2048, 0x607080));
        for (int i = 0; i < LAYERS; ++i) {
            const auto model =
                std::make_shared<StampLayerModel>(std::make_shared<catalog::StampModel>(catalog::Stamp{.id = i}));
            model->setPicture(disc(512, 0x204080 + i * 0x0A0800));
            model->centerOnAdd = false;
            model->placement.setPosition({100.0 + i % 4 * 400, 200.0 + i / 4 * 350});
            model->placement.rotation = 10.0 * i;
            model->shadow.fill = Fill::plain(0, 0.5);
            run.document()->addLayer(model);
            run.viewport().addStamp(model, i == LAYERS - 1);
        }
    }
    // Given in stage coordinates, because that is where the touch router's points are.
    Point centreOf(const canvas::Layer& layer) const { return layer.decorated()->boundsIn(stage()).center(); }

    test::CanvasRun run;
    Renderer renderer;
    QImage screen{720, 1280, QImage::Format_RGB32};
};

// Only the moves are timed, each with its frame and its painting; the press and the release stay
// outside the loop.
void DragOneOfTwentyLayers(benchmark::State& state) {
    BusyCanvas canvas;
    const auto selected = canvas.run.viewport().currentLayer();
    Point finger = canvas.centreOf(*selected);
    touchRouter().press({FINGER, finger});
    // Taken after the press, so anything rendered when the finger goes down does not count as
    // rendering during the drag.
    const BitmapData rendered = selected->layerBuffer();
    for (auto _ : state) {
        finger.x += state.iterations() % 2 ? 3 : -3;
        touchRouter().move({{FINGER, finger}});
        canvas.run.nextFrame();
        canvas.renderer.paint(stage(), canvas.screen, {});
    }
    // This must come before the release, since a layer may be rendered again once the finger
    // lifts.
    if (!(selected->layerBuffer() == rendered)) state.SkipWithError("the layer was rendered during the drag");
    touchRouter().release({FINGER, finger});
}
BENCHMARK(DragOneOfTwentyLayers)->Unit(benchmark::kMillisecond)->UseRealTime();

// Unlike a dragged layer, a photo moving in its mask has to be drawn again, so this benchmark
// fails if the buffer stays the same.
void MovePhotoInItsMask(benchmark::State& state) {
    test::CanvasRun run;
    run.openPhoto(*BitmapData::opaque(2048, 2048, 0x607080));
    const auto mask = std::make_shared<MaskLayerModel>();
    mask->mask = disc(1400, 0);
    mask->placement.setPosition({300, 300});
    mask->setPhoto(*BitmapData::opaque(2048, 2048, 0xC08040));
    run.document()->addLayer(mask);
    run.viewport().addMask(mask);
    run.viewport().enableOnlyMask({mask}, false);
    // The cast is unchecked; it holds because the layer is looked up by the mask model that was
    // just added.
    const auto view = std::static_pointer_cast<canvas::MaskLayer>(run.viewport().layersManager().findByModel(mask));
    Renderer renderer;
    QImage screen{720, 1280, QImage::Format_RGB32};
    Point finger = view->photoFrame()->boundsIn(stage()).center();
    const double photoX = mask->photoX;
    // Taken before the press, so the three untimed moves below count towards the difference too.
    const BitmapData before = view->layerBuffer();
    touchRouter().press({FINGER, finger});
    // Three moves of 10 pixels get the drag under way, so whatever its beginning costs is not in
    // the measured frames.
    for (int i = 0; i < 3; ++i) {
        finger.x += 10;
        touchRouter().move({{FINGER, finger}});
        run.nextFrame();
    }
    for (auto _ : state) {
        finger.x += state.iterations() % 2 ? 4 : -4;
        touchRouter().move({{FINGER, finger}});
        run.nextFrame();
        renderer.paint(stage(), screen, {});
    }
    if (view->layerBuffer() == before) state.SkipWithError("the photo was not drawn again while it moved");
    touchRouter().release({FINGER, finger});
    // The model's photoX is compared only after the release and one more frame, when the gesture
    // is over.
    run.nextFrame();
    if (mask->photoX == photoX) state.SkipWithError("the photo did not move");
}
BENCHMARK(MovePhotoInItsMask)->Unit(benchmark::kMillisecond)->UseRealTime();

// The stroke is laid with the clock stopped and only strokeEnd is timed. Its 40 moves run from x =
// 100 to 880 along a slope, from y = 400 to 595. The same cutout serves all iterations, so later
// strokes go over earlier ones.
void ReleaseABrushStroke(benchmark::State& state) {
    test::CanvasRun run;
    const auto view = cutoutOpenForTheBrush(run, state);
    for (auto _ : state) {
        state.PauseTiming();
        view->strokeStart({100, 500});
        for (double x = 100; x < 900; x += 20) view->strokeMove({x, 500 + (x - 500) / 4});
        state.ResumeTiming();
        view->strokeEnd();
    }
}
BENCHMARK(ReleaseABrushStroke)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace varnelt
