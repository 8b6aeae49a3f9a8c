// `BitmapData::draw`: the renderer with a bitmap as its target.

#include <algorithm>

#include "platform/image/bitmap_access.h"
#include "platform/image/image_planes.h"
#include "platform/image/whole_pixels.h"
#include "platform/render/device_space.h"
#include "platform/render/recorder.h"

namespace varnelt::inline platform {
namespace {

using Record = std::function<void(render::Recorder&)>;

/// Samples a side of a pixel, when drawing at the best quality.
constexpr int SAMPLES = 16;
/// Samples painted at once; a band of rows keeps a wide picture's samples to a few megabytes.
constexpr int BAND_SAMPLES = 1 << 20;

/// Bitmaps are drawn as they are when supersampled.
void unsmooth(render::Scene& scene) {
    for (render::Step& step : scene) {
        if (auto* image = std::get_if<render::ImageStep>(&step.content)) image->smooth = false;
        if (auto* fill = std::get_if<render::FillStep>(&step.content)) fill->smooth = false;
        if (auto* layer = std::get_if<render::LayerStep>(&step.content)) {
            unsmooth(layer->content);
            if (layer->mask) unsmooth(*layer->mask);
        }
    }
}

/// Each pixel of `rows` rows of `into` from `top` on becomes the mean of its SAMPLES × SAMPLES block of `samples`.
/// Both are premultiplied.
void reduce(const QImage& samples, QImage& into, int top, int rows) {
    constexpr int COUNT = SAMPLES * SAMPLES;
    for (int y = 0; y < rows; ++y) {
        auto* out = reinterpret_cast<QRgb*>(into.scanLine(top + y));
        for (int x = 0; x < into.width(); ++x) {
            std::uint32_t a = 0, r = 0, g = 0, b = 0;
            for (int row = 0; row < SAMPLES; ++row) {
                const auto* in = reinterpret_cast<const QRgb*>(samples.constScanLine(y * SAMPLES + row)) + x * SAMPLES;
                for (int column = 0; column < SAMPLES; ++column) {
                    a += qAlpha(in[column]);
                    r += qRed(in[column]);
                    g += qGreen(in[column]);
                    b += qBlue(in[column]);
                }
            }
            const auto mean = [](std::uint32_t sum) { return (sum + COUNT / 2) / COUNT; };
            out[x] = qRgba(int(mean(r)), int(mean(g)), int(mean(b)), int(mean(a)));
        }
    }
}

/// The content of `clip` at the best quality, as one picture of its size: painted band by band at SAMPLES times the
/// resolution, and reduced.
QImage supersampled(const DrawOptions& options, const QRect& clip, const Record& record) {
    QImage picture(clip.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    const int rows = std::clamp(BAND_SAMPLES / (clip.width() * SAMPLES * SAMPLES), 1, clip.height());
    QImage samples(clip.width() * SAMPLES, rows * SAMPLES, QImage::Format_ARGB32_Premultiplied);
    for (int top = 0; top < clip.height(); top += rows) {
        const int height = std::min(rows, clip.height() - top);
        samples.fill(Qt::transparent);
        render::Scene scene;
        const Matrix toSamples = options.matrix.then(Matrix{}.translate(-clip.x(), -(clip.y() + top)).scale(SAMPLES));
        render::Recorder recorder(scene, toSamples, QRect(0, 0, samples.width(), height * SAMPLES));
        record(recorder);
        if (scene.empty()) continue;
        unsmooth(scene);
        render::play(scene, samples);
        reduce(samples, picture, top, height);
    }
    return picture;
}

void drawInto(BitmapData& target, const DrawOptions& options, const Record& record) {
    const QRect clip =
        render::pixelsOf(wholePixels(options.clip.value_or(target.rect())), BitmapAccess::read(target).rect());
    if (clip.isEmpty()) return;
    render::Scene scene;
    if (options.supersampled) {
        const Rect area{double(clip.x()), double(clip.y()), double(clip.width()), double(clip.height())};
        scene.push_back({.area = clip,
                         .content = render::ImageStep{supersampled(options, clip, record),
                                                      {0, 0, area.width, area.height},
                                                      Matrix{}.translate(area.x, area.y)}});
    } else {
        render::Recorder recorder(scene, options.matrix, clip);
        record(recorder);
    }
    if (scene.empty()) return;

    const bool erases = options.blend == Blend::Erase;
    if (erases || !options.colorTransform.isIdentity()) {
        const QRect area = render::areaOf(scene);
        render::LayerStep layer{.content = std::exchange(scene, {}), .colorTransform = options.colorTransform};
        scene.push_back({.area = area, .content = std::move(layer)});
    }
    QImage* image = BitmapAccess::write(target);
    if (!image) return;
    if (erases) allowAlpha(*image);
    render::play(scene, *image, options.blend);
}

}  // namespace

void BitmapData::draw(const BitmapData& source, const DrawOptions& options) {
    drawInto(*this, options, [&](render::Recorder& recorder) {
        recorder.drawBitmap(source, source.rect(), source.rect(), options.smoothing);
    });
}

void BitmapData::draw(const DisplayObject& source, const DrawOptions& options) {
    drawInto(*this, options, [&](render::Recorder& recorder) { recorder.drawObject(source); });
}

}  // namespace varnelt::inline platform
