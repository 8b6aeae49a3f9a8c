// The goal, on a phone: a still save of a 2048² photo with two outlined captions, from OK to all four files on disk,
// takes under 1 s, and the process stays under 300 MB with ten layers.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "canvas/viewport/viewport.h"
#include "catalog/items/item_models.h"
#include "context/notifications.h"
#include "document/layers/stamp_layer_model.h"
#include "document/layers/text_layer_model.h"
#include "editor/editor_view.h"
#include "pictures.h"
#include "platform/display/sprite.h"
#include "platform/display/stage.h"
#include "support/canvas/canvas_run.h"
#include "tools/save/save_command.h"
#include "tools/save/save_menu.h"

namespace varnelt {
namespace {

using bench::disc;

using namespace document;

class CanvasMediator : public mvc::ViewMediator<canvas::Viewport> {
public:
    explicit CanvasMediator(std::shared_ptr<canvas::Viewport> viewport)
        : ViewMediator("ViewportMediator", std::move(viewport)) {}
};

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024;
}

void SaveAStillPictureOfTenLayers(benchmark::State& state) {
    test::CanvasRun run;
    run.openPhoto(*BitmapData::opaque(2048, 2048, 0x607080));
    for (const char* caption : {"WHEN THE BUILD", "IS GREEN"}) {
        const auto text = std::make_shared<TextLayerModel>(caption);
        run.document()->addLayer(text);
        run.viewport().addText(text);
    }
    for (int i = 0; i < 8; ++i) {
        const auto stamp =
            std::make_shared<StampLayerModel>(std::make_shared<catalog::StampModel>(catalog::Stamp{.id = i}));
        stamp->setPicture(disc(512, 0x204080 + i * 0x0A0800));
        stamp->centerOnAdd = false;
        stamp->placement.setPosition({200.0 + i % 4 * 400, 500.0 + i / 4 * 600});
        run.document()->addLayer(stamp);
        run.viewport().addStamp(stamp, false);
    }
    run.settle();

    mvc::Facade& facade = run.facade();
    tools::registerSave(facade);
    const auto editorRoot = ui::make<editor::EditorView>();
    editorRoot->attachTo(stage());
    facade.registerMediator(std::make_shared<editor::EditorMediator>(editorRoot));
    facade.registerMediator(std::make_shared<CanvasMediator>(run.viewport().shared<canvas::Viewport>()));
    int saved = 0;
    Object ear;
    ear.listen(facade, context::EDITOR_TO_GALLERY.event, [&] { ++saved; });

    int gid = 1;
    for (auto _ : state) {
        const std::string name = std::to_string(gid++);
        facade.sendNotification(tools::SAVE_DIALOG_PREVIEW_SAVE, {"ZeVevuz_" + name, name, false});
        run.settle();
        state.PauseTiming();
        run.viewport().restore();
        state.ResumeTiming();
    }
    if (saved != gid - 1) state.SkipWithError("a save did not complete");
    state.counters["peak_mb"] = peakMegabytes();
}
BENCHMARK(SaveAStillPictureOfTenLayers)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
}  // namespace varnelt
