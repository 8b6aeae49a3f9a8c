// The goals, on a phone: a stamp is on the canvas 50 ms after its tile's tap, and a frame 150 ms after its tap.
// Dragging the opacity of a stamp writes no pixels: the layer only takes the new alpha.

#include <benchmark/benchmark.h>

#include <chrono>

#include "canvas/viewport/viewport.h"
#include "catalog/lists/list_proxies.h"
#include "context/notifications.h"
#include "document/editor_proxy.h"
#include "document/layers/frame_layer_model.h"
#include "document/layers/stamp_layer_model.h"
#include "document/template_proxy.h"
#include "editor/canvas/viewport_mediator.h"
#include "editor/overlays/overlays_panel.h"
#include "editor/properties/layer_properties.h"
#include "open_editor.h"
#include "support/app/app_run.h"
#include "support/test_runtime.h"
#include "ui/widgets/slider.h"

namespace varnelt {
namespace {

using bench::Clock;
using bench::OpenEditor;
using bench::secondsSince;

// Times the span from the notification to a settled app by hand, so that neither opening the
// editor nor the checks count. Stamps are not removed between passes: the tenth pass adds to a
// canvas that already holds the nine before.
void AStampFromItsTapToTheCanvas(benchmark::State& state) {
    OpenEditor editor;
    const auto& stamps = editor.facade().retrieveProxy<catalog::StampListProxy>()->stamps();
    std::size_t next = 0;
    for (auto _ : state) {
        const std::size_t before = editor.layerCount();
        const auto start = Clock::now();
        // The remainder wraps round the list: with 4 stamps the passes take 0, 1, 2, 3, 0 and so
        // on. The list must not be empty, since its size is the divisor.
        editor.facade().sendNotification(editor::STAMPS_TAB_SELECT, {stamps.at(next++ % stamps.size()), true});
        editor.run.driver.settle();
        state.SetIterationTime(secondsSince(start));
        if (editor.layerCount() != before + 1) state.SkipWithError("The stamp did not arrive");
    }
}
BENCHMARK(AStampFromItsTapToTheCanvas)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Works as the stamp row does, but checks which frame is in place instead of counting layers.
void AFrameFromItsTapToTheCanvas(benchmark::State& state) {
    OpenEditor editor;
    const auto& frames = editor.facade().retrieveProxy<catalog::FrameListProxy>()->frames();
    const auto store = editor.facade().retrieveProxy<document::TemplateProxy>();
    std::size_t next = 0;
    for (auto _ : state) {
        const auto frame = frames.at(next++ % frames.size());
        const auto start = Clock::now();
        editor.facade().sendNotification(editor::FRAMES_TAB_SELECT, {frame});
        editor.run.driver.settle();
        state.SetIterationTime(secondsSince(start));
        // Comparing with the requested frame matters from the second pass on, when a frame left by
        // the pass before would satisfy a mere test for presence.
        if (!store->findFrameModel() || store->findFrameModel()->frame() != frame) {
            state.SkipWithError("The frame did not arrive");
        }
    }
}
BENCHMARK(AFrameFromItsTapToTheCanvas)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

/// Counts the pixel writes of one drag of the knob across the opacity pop-up, 30 frames long.
void DraggingAStampsOpacity(benchmark::State& state) {
    OpenEditor editor;
    const auto& stamps = editor.facade().retrieveProxy<catalog::StampListProxy>()->stamps();
    editor.facade().sendNotification(editor::STAMPS_TAB_SELECT, {stamps.front(), true});
    editor.run.driver.settle();
    // Relies on the stamp that has just arrived being the selected layer; a null result is
    // reported after the first drag.
    const auto stamp = editor.facade().retrieveProxy<document::TemplateProxy>()->selected<document::StampLayerModel>();
    std::uint64_t writes = 0;
    for (auto _ : state) {
        editor.run.driver.tap("OPACITY");
        const Rect knob = editor.run.driver.rectOf(test::Target::image("editor/slider_knob"));
        editor.run.driver.press(knob.center());
        // Read after the pop-up is open and the knob pressed, so the pixels written to show them
        // stay out of the count.
        const std::uint64_t before = BitmapData::writeCount();
        for (int step = 1; step <= 30; ++step) {
            // Each position is measured from where the knob stood at the press, so the steps do
            // not add up: step 1 is 10 to the left, step 30 is 300.
            editor.run.driver.move(knob.center() - Point{10.0 * step, 0});
            editor.run.driver.wait(FRAME_PERIOD);
        }
        // Taken before the release, so that whatever the release or the closing of the pop-up
        // draws is not counted.
        writes += BitmapData::writeCount() - before;
        editor.run.driver.release();
        if (!stamp || stamp->alpha > 0.9) state.SkipWithError("The opacity did not follow the knob");
        // Closed by a tap beside it, and opened afresh on the opaque stamp.
        editor.run.driver.tap(Point{20, 200});
        // Without this the next pass would begin with the alpha already lowered, and the check
        // against 0.9 could pass though the knob had moved nothing.
        editor.facade().sendNotification(editor::STAMP_ALPHA_PANEL_UPDATE, 1.0);
    }
    // An average over the passes: 6 writes in 3 drags would show as 2.
    state.counters["pixel writes per drag"] = double(writes) / double(state.iterations());
}
// The time of this row also covers opening and closing the pop-up; the counter is the figure that
// tells about the drag.
BENCHMARK(DraggingAStampsOpacity)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace varnelt
