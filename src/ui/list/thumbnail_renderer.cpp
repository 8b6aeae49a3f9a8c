/*
 * Fills a grid cell in layers: backdrop, picture, overlay. Loading asks the subclass for a picture
 * through a callback tied to `loading_`, so stopping or loading again cancels the wait; a picture
 * that arrives is scaled, centred and slipped in beneath the overlay. Unloading takes it out and
 * leaves the other layers.
 */
#include "ui/list/thumbnail_renderer.h"

#include <algorithm>

#include "context/resources/resources.h"
#include "platform/core/arithmetic.h"

namespace varnelt::ui {
namespace {

constexpr double PRESSED_BRIGHTNESS = 0.6;

}  // namespace

ThumbnailRenderer::ThumbnailRenderer(ListItem item, int index, double width, double height, const ThumbnailLook& look)
    : ListRenderer(index, width, height), item_(std::move(item)), padding_(look.padding), stretch_(look.stretch) {
    if (!look.backdrop.empty()) {
        const auto backdrop = displayObject()->addChild(
            std::make_shared<Bitmap>(context::Resources::instance().getBitmapData(look.backdrop), true));
        backdrop->setSize(width, height);
    }
    displayObject()->addChild(overlay_);
}

void ThumbnailRenderer::press() {
    displayObject()->setColorTransform(ColorTransform::multiply(PRESSED_BRIGHTNESS));
}

void ThumbnailRenderer::release() {
    displayObject()->setColorTransform({});
}

void ThumbnailRenderer::onLoad() {
    loading_.cancel();
    // Comes before the request, as the answer may arrive within `loadPicture` and its
    // `setLoading(false)` has to be the last word.
    setLoading(true);
    loadPicture(loading_.pending([this](Result<BitmapData> picture) {
        setLoading(false);
        if (picture && *picture) showPicture(*picture);
        finishLoad();
    }));
}

void ThumbnailRenderer::onStopLoading() {
    loading_.cancel();
    setLoading(false);
    stopPicture();
}

void ThumbnailRenderer::onUnload() {
    picture_->removeFromParent();
    picture_->setBitmapData({});
    releasePicture();
}

void ThumbnailRenderer::showPicture(const BitmapData& pixels) {
    // Padding that leaves no room gives 0, not a negative scale. In a 200 by 200 cell with padding
    // 10, a 360 by 90 picture gets 0.5 and 2; fitted, it uses 0.5 and shows at 180 by 45.
    const double scaleX = std::max((width() - 2 * padding_) / pixels.width(), 0.0);
    const double scaleY = std::max((height() - 2 * padding_) / pixels.height(), 0.0);
    const double scale = std::min(scaleX, scaleY);
    picture_->setBitmapData(pixels);
    stretch_ ? picture_->setScale(scaleX, scaleY) : picture_->setScale(scale);
    picture_->setPosition(halve(width() - pixels.width() * picture_->scaleX()),
                          halve(height() - pixels.height() * picture_->scaleY()));
    displayObject()->addChildAt(picture_, *displayObject()->childIndex(*overlay_));
}

}  // namespace varnelt::ui
