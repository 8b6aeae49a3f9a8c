// The goals, on the phone: a grid of 2,000 thumbnails builds in under 100 ms, and a frame of its scrolling, the
// finger's step and the painting together, takes under 8 ms.

#include <benchmark/benchmark.h>

#include <QImage>

#include "platform/input/touch_router.h"
#include "platform/render/renderer.h"
#include "support/ui/test_shell.h"
#include "ui/list/thumbnail_renderer.h"
#include "ui/list/vertical_list.h"

namespace varnelt {
namespace {

constexpr int ITEMS = 2000;
constexpr int PICTURES = 16;
constexpr int SIDE = 236;
constexpr int GAP = 6;
/// Pixels a frame: a brisk scroll, which shows a new page every two and a half seconds.
constexpr double FINGER_STEP = 24;

/// A thumbnail whose picture the item holds already, as a saved picture's model does once it has loaded.
class HeldThumbnail : public ui::ThumbnailRenderer {
public:
    HeldThumbnail(ui::ListItem item, int index, int width, int height)
        : ThumbnailRenderer(std::move(item), index, width, height, {.backdrop = "gallery/asset-background"}) {}

protected:
    void loadPicture(Callback<Result<BitmapData>> done) override { done(*getData().as<BitmapData>()); }
};

class Grid : public ui::VerticalList {
public:
    Grid() : VerticalList(renderer<HeldThumbnail>(), 720, 1280) { setCells(3, SIDE, SIDE, GAP); }
};

ui::ListModel thumbnails() {
    std::vector<std::shared_ptr<BitmapData>> pictures;
    for (int i = 0; i < PICTURES; ++i) {
        pictures.push_back(std::make_shared<BitmapData>(*BitmapData::opaque(SIDE, SIDE, 0x203040 + 0x0B0905 * i)));
    }
    ui::ListModel items;
    for (int i = 0; i < ITEMS; ++i) items.emplace_back(pictures[i % PICTURES]);
    return items;
}

void GridBuild(benchmark::State& state) {
    test::TestShell shell;
    const ui::ListModel items = thumbnails();
    for (auto _ : state) {
        const auto grid = ui::make<Grid>();
        grid->setData(items);
        shell.show(grid)->load();
        state.PauseTiming();
        grid->close();
        state.ResumeTiming();
    }
    state.counters["goal_ms"] = 100;
}
BENCHMARK(GridBuild)->Unit(benchmark::kMillisecond)->UseRealTime();

void GridScrollFrame(benchmark::State& state) {
    test::TestShell shell;
    const auto grid = ui::make<Grid>();
    grid->setData(thumbnails());
    shell.show(grid)->load();
    QImage screen(720, 1280, QImage::Format_RGB32);
    Renderer renderer;

    Point finger{360, 1200};
    touchRouter().press({0, finger});
    touchRouter().move({{0, finger = finger - Point{0, 20}}});
    shell.advance(2 * FRAME_PERIOD);
    double direction = -1;
    double scrolled = 0;
    for (auto _ : state) {
        const double before = grid->listY();
        touchRouter().move({{0, finger = finger + Point{0, FINGER_STEP * direction}}});
        renderer.paint(stage(), screen, {});
        scrolled += std::abs(grid->listY() - before);
        // Back and forth between the ends.
        const bool atAnEnd = grid->listY() == 0 || grid->listY() == grid->getHeight() - grid->getListHeight();
        if (atAnEnd && grid->moved()) direction = grid->listY() == 0 ? -1 : 1;
    }
    touchRouter().release({0, finger});
    state.counters["px_per_frame"] = scrolled / double(state.iterations());
    state.counters["goal_ms"] = 8;
}
BENCHMARK(GridScrollFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace varnelt
