// The goals, on a phone: the cutout brush follows the finger at under 8 ms a frame on a 1000² cutout, and storing a
// 1000² cutout, from its picture to its files, its row and both lists, takes under 300 ms.

#include <benchmark/benchmark.h>

#include <QImage>
#include <chrono>

#include "canvas/canvas/canvas.h"
#include "canvas/layers/cutout_layer.h"
#include "canvas/layers/layers_manager.h"
#include "canvas/viewport/viewport.h"
#include "catalog/items/item_models.h"
#include "cutout_editing.h"
#include "document/layers/stamp_layer_model.h"
#include "platform/render/renderer.h"
#include "support/app/app_run.h"
#include "support/canvas/canvas_run.h"
#include "tools/cutouts/cutout_store.h"

namespace varnelt {
namespace {

using Clock = std::chrono::steady_clock;

void FollowTheFingerWithTheBrush(benchmark::State& state) {
    test::CanvasRun run;
    const auto view = cutoutOpenForTheBrush(run, state);
    Renderer renderer;
    QImage screen{720, 1280, QImage::Format_RGB32};
    // Round and round, a sample a frame, as a finger that keeps moving lays them.
    double angle = 0;
    view->strokeStart({500, 500});
    for (auto _ : state) {
        angle += 0.05;
        view->strokeMove({500 + 400 * std::cos(angle), 500 + 400 * std::sin(angle)});
        run.nextFrame();
        renderer.paint(stage(), screen, {});
    }
    view->strokeEnd();
}
BENCHMARK(FollowTheFingerWithTheBrush)->Unit(benchmark::kMillisecond)->UseRealTime();

void StoreA1000SquareCutout(benchmark::State& state) {
    test::TemporaryFolder home;
    test::AppRun run({.home = home.path()});
    BitmapData picture = *BitmapData::transparent(1000, 1000);
    for (int y = 0; y < 1000; ++y) {
        for (int x = 0; x < 1000; ++x) {
            // A photo-like field with a soft round edge.
            const double distance = std::hypot(x - 500.0, y - 500.0);
            const int alpha = distance < 400 ? 255 : distance > 480 ? 0 : int(255 * (480 - distance) / 80);
            picture.setPixel(x, y, Argb(alpha) << 24 | Argb((x * 7) & 0xFF) << 16 | Argb((y * 3) & 0xFF) << 8 | 0x40);
        }
    }
    int gid = 1;
    for (auto _ : state) {
        const auto start = Clock::now();
        const auto stored = run.runtime.await<Result<tools::StoredCutout>>(
            [&](auto done) { tools::storeCutout(picture, std::to_string(gid++), done); });
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (!stored) state.SkipWithError(stored.error().message.c_str());
    }
}
BENCHMARK(StoreA1000SquareCutout)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace varnelt
