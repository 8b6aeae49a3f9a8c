// The goals: no frame tick of an animated save takes over 50 ms, so that Cancel answers within 100 ms; a still save of
// a 2048² photo with two outlined captions, from OK to all four files on disk, is faster than ImageMagick drawing the
// same captions and writing the three JPEGs; with ten layers it takes under 1 s, and the process stays under 300 MB;
// no frame tick of a still save of the most long callouts that a picture may hold takes long enough to keep a cancel or
// a request to end waiting.

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <ctime>

#include "canvas/viewport/viewport.h"
#include "catalog/items/item_models.h"
#include "context/notifications.h"
#include "document/editor_proxy.h"
#include "document/layers/stamp_layer_model.h"
#include "document/layers/text_layer_model.h"
#include "document/package/package_bounds.h"
#include "editor/editor_view.h"
#include "pictures.h"
#include "platform/display/sprite.h"
#include "platform/display/stage.h"
#include "platform/image/codecs.h"
#include "support/app/app_run.h"
#include "support/canvas/canvas_run.h"
#include "support/document/document_run.h"
#include "support/process_memory.h"
#include "support/test_runtime.h"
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

constexpr std::array CAPTIONS{"WHEN THE BUILD", "IS GREEN"};

/// Puts the save's rows on the bus and the editor's two mediators around `run`'s canvas.
std::shared_ptr<editor::EditorView> openEditor(test::CanvasRun& run) {
    mvc::Facade& facade = run.facade();
    tools::registerSave(facade);
    const auto editorRoot = ui::make<editor::EditorView>();
    editorRoot->attachTo(stage());
    facade.registerMediator(std::make_shared<editor::EditorMediator>(editorRoot));
    facade.registerMediator(std::make_shared<CanvasMediator>(run.viewport().shared<canvas::Viewport>()));
    return editorRoot;
}

std::chrono::nanoseconds threadTime() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

/// Saves the animation of `frames` frames of `side` pixels on `sheet`, from OK to the four files, one frame tick after
/// another, once per iteration.
void saveAnimation(benchmark::State& state, const BitmapData& sheet, int frames, int side) {
    test::resetPeak();
    test::CanvasRun run({.realWorkTime = true});
    run.openAnimation(*encodePng(sheet), {.frameWidth = side, .frameHeight = side, .framerate = 10, .frames = frames});
    run.settle();
    const auto editorRoot = openEditor(run);
    int saved = 0;
    Object ear;
    ear.listen(run.facade(), context::EDITOR_TO_GALLERY.event, [&] { ++saved; });

    // A tick is timed by the app thread's own processor time: the virtual clock waits for the workers at each tick,
    // which the real loop never does, and the time that other programs take from a busy machine is no part of it.
    // The GIF writer's slices end on the real clock, as they do on the real loop.
    std::chrono::nanoseconds longestTick{};
    int gid = 1;
    for (auto _ : state) {
        const std::string name = std::to_string(gid++);
        run.facade().sendNotification(tools::SAVE_DIALOG_PREVIEW_SAVE, {"ZeVevuz_" + name, name, false});
        for (int tick = 0; tick < 100 * frames + 1000 && saved < gid - 1; ++tick) {
            const auto begun = threadTime();
            run.nextFrame();
            longestTick = std::max(longestTick, threadTime() - begun);
        }
        state.PauseTiming();
        run.viewport().restore();
        state.ResumeTiming();
    }
    if (saved != gid - 1) state.SkipWithError("a save did not complete");
    state.counters["longest_tick_ms"] = std::chrono::duration<double, std::milli>(longestTick).count();
    state.counters["peak_mb"] = test::peakMegabytes();
}

/// Ten 640² frames of a moving disc.
void SaveAnAnimatedPicture(benchmark::State& state) {
    constexpr int FRAMES = 10, SIDE = 640;
    BitmapData sheet = *BitmapData::opaque(SIDE * FRAMES, SIDE, 0x607080);
    for (int i = 0; i < FRAMES; ++i) {
        const BitmapData spot = disc(200, 0xE0A020 + i * 0x000810);
        sheet.copyPixels(spot, spot.rect(), {double(SIDE * i + 40 * i), 200});
    }
    saveAnimation(state, sheet, FRAMES, SIDE);
}
BENCHMARK(SaveAnAnimatedPicture)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

/// The longest save of an animation that opens: as many frames as a template may have, as large as the largest sheet
/// that is read whole lets them be. Its time is the work alone: on the virtual clock the frame steps between captures,
/// 2 s on the real one, take none.
void SaveTheLongestAnimation(benchmark::State& state) {
    constexpr int FRAMES = 20, SIDE = 1200;
    saveAnimation(state, test::frameSheet(FRAMES, SIDE), FRAMES, SIDE);
}
BENCHMARK(SaveTheLongestAnimation)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

/// Frames at the largest size that a picture is saved at, as many as that sheet holds: seven of 2048².
void SaveTheLargestAnimation(benchmark::State& state) {
    constexpr int FRAMES = 7, SIDE = 2048;
    saveAnimation(state, test::frameSheet(FRAMES, SIDE), FRAMES, SIDE);
}
BENCHMARK(SaveTheLargestAnimation)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

/// Saves a 2048² photo with the two captions and `stamps` stamps, from OK to the four files, once per iteration.
void saveStill(benchmark::State& state, int stamps) {
    test::resetPeak();
    test::CanvasRun run;
    run.openPhoto(*BitmapData::opaque(2048, 2048, 0x607080));
    for (const char* caption : CAPTIONS) {
        const auto text = std::make_shared<TextLayerModel>(caption);
        run.document()->addLayer(text);
        run.viewport().addText(text);
    }
    for (int i = 0; i < stamps; ++i) {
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
    const auto editorRoot = openEditor(run);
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
    state.counters["peak_mb"] = test::peakMegabytes();
}

void SaveAStillPictureWithTwoCaptions(benchmark::State& state) {
    saveStill(state, 0);
}
BENCHMARK(SaveAStillPictureWithTwoCaptions)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

/// The yardstick: ImageMagick draws the same photo and outlined captions and writes the picture, its 720 preview and
/// its 200² thumbnail.
void SaveAStillPictureWithTwoCaptionsImageMagick(benchmark::State& state) {
    test::TemporaryFolder folder;
    std::string command = "cd '" + folder.path().string() +
                          "' && convert -size 2048x2048 xc:'#607080' -gravity north -pointsize 160 -fill '#f4f4f0' "
                          "-stroke '#1f4fa0' -strokewidth 8";
    int top = 100;
    for (const char* caption : CAPTIONS) {
        command += " -annotate +0+" + std::to_string(top) + " '" + caption + "'";
        top += 1600;
    }
    command += " -quality 80 -write picture.jpg -resize 720x720 -write preview.jpg -resize 200x200 thumb.jpg";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) return state.SkipWithError("needs ImageMagick");
    }
}
BENCHMARK(SaveAStillPictureWithTwoCaptionsImageMagick)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void SaveAStillPictureOfTenLayers(benchmark::State& state) {
    saveStill(state, 8);
}
BENCHMARK(SaveAStillPictureOfTenLayers)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

/// Forty callouts of 1,500 characters, from the request to the files, one frame tick after another: each layer is drawn
/// at the output size on a tick of its own, or a few on one, so that a cancel or a request to end waits for one tick at
/// most. Ticks are timed by the app thread's processor time, as for the animated save.
void SaveAHeavyStillPicture(benchmark::State& state) {
    // As many callouts of the longest text as the bound on all texts lets a picture hold beside the template's other
    // caption.
    constexpr int HEAVIEST_CALLOUTS =
        int(document::PackageBounds::MAX_CHARACTERS / document::PackageBounds::MAX_TEXT) - 1;
    test::TemporaryFolder home;
    test::AppRun run({.home = home.path(), .realWorkTime = true});
    if (run.driver.sees("skip")) run.driver.tap("skip");
    mvc::Facade& facade = run.application.facade();
    int saved = 0;
    Object ear;
    ear.listen(facade, context::EDITOR_TO_GALLERY.event, [&] { ++saved; });
    std::chrono::nanoseconds longestTick{};
    int gid = 1;
    for (auto _ : state) {
        state.PauseTiming();
        facade.sendNotification(document::INIT_EDITOR, {.templateBytes = test::calloutsOfWords(
                                                            HEAVIEST_CALLOUTS, document::PackageBounds::MAX_TEXT)});
        run.driver.settle();
        state.ResumeTiming();
        const std::string name = std::to_string(gid++);
        facade.sendNotification(tools::SAVE_DIALOG_PREVIEW_SAVE, {"ZeVevuz_" + name, name, false});
        for (int tick = 0; tick < 10'000 && saved < gid - 1; ++tick) {
            const auto begun = threadTime();
            run.runtime.nextFrame();
            longestTick = std::max(longestTick, threadTime() - begun);
        }
        state.PauseTiming();
        run.driver.settle();
        state.ResumeTiming();
    }
    if (saved != gid - 1) state.SkipWithError("a save did not complete");
    state.counters["longest_tick_ms"] = std::chrono::duration<double, std::milli>(longestTick).count();
}
BENCHMARK(SaveAHeavyStillPicture)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace
}  // namespace varnelt
