/*
 * Records the background and the stage into a scene, then plays it into the target image.
 * Snapshots take the same path and share the picture cache, so each one counts as a frame and
 * drops pictures that it did not use.
 */
#include "platform/render/renderer.h"

#include "platform/display/stage.h"
#include "platform/image/bitmap_access.h"
#include "platform/render/device_space.h"
#include "platform/render/picture_cache.h"
#include "platform/render/recorder.h"

namespace varnelt::inline platform {

Renderer::Renderer() : pictures_(std::make_unique<PictureCache>()) {}

Renderer::~Renderer() = default;

void Renderer::paint(const Stage& stage, QImage& target, const Matrix& toPixels) {
    const Rect all{0, 0, double(stage.stageWidth()), double(stage.stageHeight())};
    const render::Screen screen{*pictures_, toPixels.scaleX() != 1 || toPixels.scaleY() != 1};
    render::Scene scene;
    render::Recorder recorder(scene, toPixels, render::pixelsOf(render::snapped(toPixels.map(all)), target.rect()),
                              &screen);
    recorder.drawFigure({.box = all, .paint = SolidPaint{BACKGROUND}});
    recorder.drawObject(stage);
    // Must follow the recording, which marks the pictures in use. It may precede `play`, because
    // the steps hold their own references to the pixels.
    pictures_->endFrame();
    render::play(scene, target);
}

Result<BitmapData> Renderer::snapshot(const Stage& stage, double scale) {
    Result<BitmapData> shot = BitmapData::opaque(stage.stageWidth() * scale, stage.stageHeight() * scale);
    if (shot) paint(stage, *BitmapAccess::write(*shot), Matrix{}.scale(scale));
    return shot;
}

}  // namespace varnelt::inline platform
