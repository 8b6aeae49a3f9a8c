/*
 * Turns the picture that renderShadow makes of the casters into one child bitmap, scaled and
 * placed so that its middle falls on the container's origin. Each draw first frees the previous
 * pixels, so a hidden or failed shadow leaves an empty picture.
 */
#include "canvas/text/drop_shadow.h"

namespace varnelt::canvas {

DropShadow::DropShadow() : picture_(addChild(std::make_shared<Bitmap>(BitmapData{}, true))) {
    setTouchEnabled(false);
    setTouchChildren(false);
}

void DropShadow::draw(const std::vector<PlacedPicture>& casters, const document::Fill& fill, Point blur,
                      double rasterScale, Point mirror) {
    clear();
    setVisible(fill.alpha > 0);
    if (!visible()) return;
    const auto shadow = renderShadow(casters, fill, blur * rasterScale);
    if (!shadow) return;

    pixels_ = shadow->pixels;
    picture_->setBitmapData(pixels_);
    picture_->setAlpha(fill.alpha);
    // Undoes both scales: at a rasterScale of 0.5 and a shadow scale of 0.5, one pixel covers 4
    // units.
    const double size = 1 / (rasterScale * shadow->scale);
    const Point scale{std::copysign(size, mirror.x), std::copysign(size, mirror.y)};
    picture_->setScale(scale.x, scale.y);
    // Centred on the origin, whichever way it is turned over.
    const Point half{pixels_.width() / 2.0, pixels_.height() / 2.0};
    picture_->setPosition(-half.x * scale.x, -half.y * scale.y);
}

void DropShadow::clear() {
    pixels_.dispose();
    pixels_ = {};
    picture_->setBitmapData({});
}

}  // namespace varnelt::canvas
