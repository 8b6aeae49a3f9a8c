// `BitmapData::draw`: the renderer with a bitmap as its target.

#include "platform/image/bitmap_access.h"
#include "platform/image/image_planes.h"
#include "platform/image/whole_pixels.h"
#include "platform/render/device_space.h"
#include "platform/render/recorder.h"

namespace varnelt::inline platform {
namespace {

void drawInto(BitmapData& target, const DrawOptions& options, const std::function<void(render::Recorder&)>& record) {
    const QRect clip =
        render::pixelsOf(wholePixels(options.clip.value_or(target.rect())), BitmapAccess::read(target).rect());
    if (clip.isEmpty()) return;
    render::Scene scene;
    render::Recorder recorder(scene, options.matrix, clip);
    record(recorder);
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
