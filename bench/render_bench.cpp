// The goals: a 720 × 1280 frame with a 2048² photo and 20 turned layers of 512² takes at most 8 ms, and at most half
// the time of plain QPainter; a blur costs the same at radius 4 and 32.

#include <benchmark/benchmark.h>

#include <QPainter>

#include "platform/display/bitmap.h"
#include "platform/image/bitmap_access.h"
#include "platform/render/qt_geometry.h"
#include "platform/render/renderer.h"
#include "support/test_runtime.h"

namespace varnelt {
namespace {

constexpr int LAYERS = 20;

/// A disc that shades from opaque to translucent, over `background`.
BitmapData discOn(BitmapData background) {
    const Rect box = background.rect();
    const auto shape = std::make_shared<Shape>();
    const GradientPaint paint{GradientType::Linear, {{0xFF4020, 1, 0}, {0x2040FF, 0.6, 255}}, box, 1};
    shape->graphics().drawCircle(box.center(), box.height / 2, paint);
    background.draw(*shape);
    return background;
}

class BusyFrame {
public:
    BusyFrame() {
        add(discOn(*BitmapData::opaque(2048, 2048)), Matrix{}.scale(720.0 / 2048).translate(0, 280));
        for (int i = 0; i < LAYERS; ++i) {
            add(discOn(*BitmapData::transparent(512, 512)),
                Matrix{}.translate(-256, -256).rotate(0.1 + 0.3 * i).translate(210 + i % 4 * 100, 260 + i / 4 * 190));
        }
    }

    std::vector<std::shared_ptr<Bitmap>> bitmaps;
    QImage screen{720, 1280, QImage::Format_RGB32};

private:
    void add(const BitmapData& pixels, const Matrix& matrix) {
        bitmaps.push_back(stage().addChild(std::make_shared<Bitmap>(pixels, true)));
        bitmaps.back()->setMatrix(matrix);
    }
};

void Frame(benchmark::State& state) {
    const test::TestRuntime run;
    BusyFrame frame;
    Renderer renderer;
    for (auto _ : state) renderer.paint(stage(), frame.screen, {});
}
BENCHMARK(Frame)->Unit(benchmark::kMillisecond)->UseRealTime();

void FramePlainQPainter(benchmark::State& state) {
    const test::TestRuntime run;
    BusyFrame frame;
    for (auto _ : state) {
        frame.screen.fill(Qt::white);
        QPainter painter(&frame.screen);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        for (const auto& bitmap : frame.bitmaps) {
            painter.setTransform(toQt(bitmap->matrix()));
            painter.drawImage(0, 0, BitmapAccess::read(bitmap->bitmapData()));
        }
    }
}
BENCHMARK(FramePlainQPainter)->Unit(benchmark::kMillisecond)->UseRealTime();

/// Every radius works on a sheet of 1024 × 512: the picture is as much smaller as the filter reaches beyond it.
template <class Filter>
void measure(benchmark::State& state, const Filter& filter) {
    const Rect reach = filter.grow({});
    const BitmapData source = discOn(*BitmapData::transparent(1024 + 2 * reach.x, 512 + 2 * reach.y));
    BitmapData target = *BitmapData::transparent(source.width(), source.height());
    for (auto _ : state) target.applyFilter(source, source.rect(), {}, filter);
}

void Blur(benchmark::State& state) {
    const double box = 2.0 * state.range(0) + 1;
    measure(state, BlurFilter{box, box, 3});
}
BENCHMARK(Blur)->ArgName("radius")->Arg(4)->Arg(32)->Unit(benchmark::kMillisecond);

void RoundGlow(benchmark::State& state) {
    const double box = 2.0 * state.range(0);
    measure(state, GlowFilter{.blur = {box, box}, .strength = 50, .round = true});
}
BENCHMARK(RoundGlow)->ArgName("radius")->Arg(4)->Arg(32)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varnelt
