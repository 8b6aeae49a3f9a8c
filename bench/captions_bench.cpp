// The goals, on a phone: a caption is on the canvas 60 ms after DONE, and a text is restyled 60 ms after the tap on a
// style preset.

#include <benchmark/benchmark.h>

#include <chrono>

#include "canvas/layers/layer.h"
#include "canvas/viewport/viewport.h"
#include "catalog/lists/list_proxies.h"
#include "document/editor_proxy.h"
#include "document/layers/text_layer_model.h"
#include "document/template_proxy.h"
#include "editor/canvas/viewport_mediator.h"
#include "editor/menu/main_menu_view.h"
#include "open_editor.h"
#include "support/app/app_run.h"
#include "support/test_runtime.h"
#include "tools/text/text_commands.h"
#include "tools/text/text_input.h"
#include "ui/widgets/native_text.h"

namespace varnelt {
namespace {

using editor::MainMenuView;

/// The editor, and a caption typed into its entry screen.
struct CaptionEditor : bench::OpenEditor {
    // Looked up through the facade on each call; the editor has to be open, as the mediator is
    // used without a check.
    canvas::Viewport& canvas() { return facade().retrieveMediator<editor::ViewportMediator>()->viewport(); }

    /// The entry screen, open with the words typed.
    void typeCaption(const std::string& words) {
        // The notification opens the screen, and settling lets it finish before the text field is
        // looked up. The words are set on the field directly, without key presses.
        facade().sendNotification(tools::CALLOUTS_PANEL_NEW_TEXT);
        run.driver.settle();
        tools::TextInputMediator::of(facade())->view().field()->setText(words);
    }
};

// The reported time is the one given to SetIterationTime, from sending DONE until the app has
// settled, so typing does not count. Captions are not removed: each iteration starts with one more
// layer than the one before.
void ACaptionFromDoneToTheCanvas(benchmark::State& state) {
    CaptionEditor editor;
    for (auto _ : state) {
        state.PauseTiming();
        editor.typeCaption("WHEN THE MAILMAN");
        // Counted after the typing, so the check below sees only what DONE adds.
        const std::size_t before = editor.store().document()->layers.size();
        state.ResumeTiming();
        const auto start = bench::Clock::now();
        editor.facade().sendNotification(MainMenuView::SELECT, {MainMenuView::OK_TEXT});
        editor.run.driver.settle();
        state.SetIterationTime(bench::secondsSince(start));
        // Exactly one layer must have been added, and the selected layer must show the newest
        // model. The test for null comes before the layer is used.
        const auto shown = editor.canvas().currentLayer();
        if (editor.store().document()->layers.size() != before + 1 || !shown ||
            shown->model() != editor.store().document()->layers.back()) {
            state.SkipWithError("The caption did not reach the canvas");
        }
    }
}
BENCHMARK(ACaptionFromDoneToTheCanvas)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// One caption is made before the loop and restyled again and again, so creating it is not in the
// measured time.
void APresetFromItsTapToTheRestyledText(benchmark::State& state) {
    CaptionEditor editor;
    editor.typeCaption("IS LATE AGAIN");
    editor.facade().sendNotification(MainMenuView::SELECT, {MainMenuView::OK_TEXT});
    editor.run.driver.settle();
    const auto text = editor.store().selected<document::TextLayerModel>();
    const auto& presets = editor.facade().retrieveProxy<catalog::PresetListProxy>()->presets();
    std::size_t next = 1;
    for (auto _ : state) {
        // The index wraps round: with four presets the order is 1, 2, 3, 0, 1. With two or more
        // presets, neighbouring iterations pick different entries, so a tap does not repeat the
        // last one. The list must not be empty.
        const auto preset = presets.at(next++ % presets.size());
        const auto start = bench::Clock::now();
        editor.facade().sendNotification(tools::EDIT_TEXT_STYLE_PANEL_SELECT, {preset});
        editor.run.driver.settle();
        state.SetIterationTime(bench::secondsSince(start));
        // Checked after the time is taken; a caption that was not selected is reported here, not
        // dereferenced.
        if (!text || text->presetID() != preset->id()) state.SkipWithError("The preset did not reach the text");
    }
}
BENCHMARK(APresetFromItsTapToTheRestyledText)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace varnelt
