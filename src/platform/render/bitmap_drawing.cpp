// `BitmapData::draw`: the renderer with a bitmap as its target.

#include "platform/core/account.h"
#include "platform/image/bitmap_access.h"
#include "platform/image/image_planes.h"
#include "platform/image/whole_pixels.h"
#include "platform/render/device_space.h"
#include "platform/render/recorder.h"

namespace varnelt::inline platform {
namespace {

using Record = std::function<void(render::Recorder&)>;

/// Bitmaps are drawn as they are at the best quality.
void unsmooth(render::Scene& scene) {
    for (render::Step& step : scene) {
        if (auto* image = std::get_if<render::ImageStep>(&step.content)) image->smooth = false;
        if (auto* fill = std::get_if<render::FillStep>(&step.content)) fill->smooth = false;
        if (auto* layer = std::get_if<render::LayerStep>(&step.content)) {
            // A layer holds scenes of its own, so recursion reaches the images and fills at any
            // depth, those of its mask included.
            unsmooth(layer->content);
            if (layer->mask) unsmooth(*layer->mask);
        }
    }
}

/// Each step paints its area at most once, clipped to the target's.
std::int64_t pixelsPainted(const render::Scene& scene, const QRect& clip) {
    // Overlaps count again for each step, a step outside the clip adds 0, and a layer counts by
    // its own area, not by the steps inside it.
    std::int64_t pixels = 0;
    for (const render::Step& step : scene) {
        const QRect painted = step.area & clip;
        pixels += std::int64_t(painted.width()) * painted.height();
    }
    return pixels;
}

// Both `draw` overloads end here and differ only in what `record` puts into the scene. Nothing is
// written to the target until the scene is complete and charged, and an empty clip or scene leaves
// it alone.
void drawInto(BitmapData& target, const DrawOptions& options, const Record& record) {
    const QRect clip =
        render::pixelsOf(wholePixels(options.clip.value_or(target.rect())), BitmapAccess::read(target).rect());
    if (clip.isEmpty()) return;
    render::Scene scene;
    render::Recorder recorder(scene, options.matrix, clip);
    record(recorder);
    if (scene.empty()) return;
    if (options.bestQuality) unsmooth(scene);
    // Charged before the steps may be wrapped below: two steps that each fill a clip of 100 × 50
    // count as 10000 pixels, while the layer that replaces them would be a single step.
    chargeWork(Account::Rates::PAINTING);
    chargePixels(double(pixelsPainted(scene, clip)));

    const bool erases = options.blend == Blend::Erase;
    if (erases || !options.colorTransform.isIdentity()) {
        // The area has to be taken first, for the exchange on the next line empties the scene. As
        // one layer, the steps meet the colour transform or the erasing as a finished picture, not
        // one by one.
        const QRect area = render::areaOf(scene);
        render::LayerStep layer{.content = std::exchange(scene, {}), .colorTransform = options.colorTransform};
        scene.push_back({.area = area, .content = std::move(layer)});
    }
    QImage* image = BitmapAccess::write(target);
    if (!image) return;
    // Erasing lowers alpha, so the image must be able to hold it before the scene is played.
    if (erases) allowAlpha(*image);
    render::play(scene, *image, options.blend,
                 options.bestQuality ? render::Coverage::Exact : render::Coverage::Painter);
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
