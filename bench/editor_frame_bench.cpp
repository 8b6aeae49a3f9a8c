// The goal, on the phone: a frame of the menu bar's change of type, or of the bottom panel's or the layers strip's
// slide, with the tween's step and the painting together, takes under 8 ms.

#include <benchmark/benchmark.h>

#include <QImage>

#include "editor/editor.h"
#include "editor/editor_view.h"
#include "editor/layers/layers_panel.h"
#include "editor/menu/main_menu_view.h"
#include "editor/menu/menu_type.h"
#include "editor/panels/secondary_menu_view.h"
#include "platform/render/renderer.h"
#include "platform/time/tween.h"
#include "support/ui/test_shell.h"
#include "ui/buttons/labelled_buttons.h"

namespace varnelt {
namespace {

/// The editor's root with the bar, on the phone.
struct Frame {
    Frame() {
        editor::registerEditor(shell.facade());
        editor::offerMenuType(editor::MainMenuView::TYPE_EDIT_TEXT,
                              {"EDIT TEXT", {23, "CANCEL"}, editor::StepSpec{24, "DONE", "editor/done-icon"}});
        shell.show(root);
    }

    /// Runs one frame and paints it.
    void frame() {
        shell.advance(FRAME_PERIOD);
        renderer.paint(stage(), screen, {});
    }

    test::TestShell shell;
    std::shared_ptr<editor::EditorView> root = ui::make<editor::EditorView>();
    QImage screen{720, 1280, QImage::Format_RGB32};
    Renderer renderer;
};

void MenuTypeSwitchFrame(benchmark::State& state) {
    Frame run;
    const auto bar = run.root->addView(ui::make<editor::MainMenuView>());
    bar->showType(0);
    run.shell.settle();
    int type = 0;
    for (auto _ : state) {
        if (!Tween::isTweening(*bar->currentMenu())) bar->showType(type = type == 0 ? 12 : 0);
        run.frame();
    }
    state.counters["goal_ms"] = 8;
}
BENCHMARK(MenuTypeSwitchFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

/// A panel of a few buttons, as the stamp panel has.
class Buttons : public ui::PanelView {
public:
    using PanelView::PanelView;

protected:
    void onDraw(bool propagate) override {
        for (int i = 0; i < 5; ++i) addView(ui::make<ui::RegularButton>("BUTTON"))->setX(i * dp(136));
        PanelView::onDraw(propagate);
    }
};

void PanelSlideFrame(benchmark::State& state) {
    Frame run;
    editor::offerPanel<Buttons>(3);
    const auto host = run.root->addView(ui::make<editor::SecondaryMenuView>());
    host->selectPanel(3);
    run.shell.settle();
    bool shown = true;
    for (auto _ : state) {
        if (!Tween::isTweening(*host)) (shown = !shown) ? host->show() : host->hide();
        run.frame();
    }
    state.counters["goal_ms"] = 8;
}
BENCHMARK(PanelSlideFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void LayersStripSlideFrame(benchmark::State& state) {
    Frame run;
    const auto strip = run.root->addView(ui::make<editor::LayersPanelView>());
    run.shell.settle();
    int sliding = 0;
    for (auto _ : state) {
        if (!Tween::isTweening(*strip)) strip->toggle();
        run.frame();
        sliding += Tween::isTweening(*strip);
    }
    state.counters["goal_ms"] = 8;
    // Nearly every frame should be one of a slide, or the strip did not move.
    state.counters["sliding"] = benchmark::Counter(sliding, benchmark::Counter::kAvgIterations);
}
BENCHMARK(LayersStripSlideFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace varnelt
